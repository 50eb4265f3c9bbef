#pragma once
// The sound card controls the player turns: the card's simple mixer elements by
// their usual names.

#include <QString>

enum class MixerElement { Master, Pcm, Line, Capture, Mic };

// The element's name on the card: "Master", "PCM", "Line", "Capture", "Mic".
inline QString MixerElementName(MixerElement element) {
  switch (element) {
    case MixerElement::Master:
      return QStringLiteral("Master");
    case MixerElement::Pcm:
      return QStringLiteral("PCM");
    case MixerElement::Line:
      return QStringLiteral("Line");
    case MixerElement::Capture:
      return QStringLiteral("Capture");
    case MixerElement::Mic:
      return QStringLiteral("Mic");
  }
  return {};
}
