#pragma once
// The edge of its parent an icon bar lies along; pNone leaves its place to the owner.

enum class TPlacement { pTop, pBottom, pLeft, pRight, pNone };
