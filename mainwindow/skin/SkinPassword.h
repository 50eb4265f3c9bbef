#pragma once
// The password of encrypted skin members. It is kept enciphered in the
// program and built only when a member needs it.

#include <QByteArray>

QByteArray SkinPassword();
