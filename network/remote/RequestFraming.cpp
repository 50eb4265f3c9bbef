#include "network/remote/RequestFraming.h"

#include <array>

#include "platform/text/TextCodec.h"

namespace {

// Tab, line feed and carriage return may stand in a field; the other control
// characters never come from a client's keyboard.
bool HasControlCharacters(const QByteArray& field) {
  for (const char c : field) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x01 && byte <= 0x1F && byte != 0x09 && byte != 0x0A && byte != 0x0D) return true;
  }
  return false;
}

QString DecodeField(const QByteArray& field) {
  return TextCodec::isStrictUtf8(field) ? QString::fromUtf8(field) : TextCodec::decodeWindows1252(field);
}

// The field beginning at pos in data: its text and the index of the ";" that
// ends it, or -1 when that ";" (or the closing quote) has not come yet.
qsizetype CutField(const QByteArray& data, qsizetype pos, QByteArray& field) {
  field.clear();
  if (data[pos] != '"') {
    const qsizetype end = data.indexOf(';', pos);
    if (end >= 0) field = data.mid(pos, end - pos);
    return end;
  }
  qsizetype i = pos + 1;
  for (;;) {
    if (i >= data.size()) return -1;
    if (data[i] != '"') {
      field += data[i++];
      continue;
    }
    // A quote as the last byte may be the first of a doubled one.
    if (i + 1 >= data.size()) return -1;
    if (data[i + 1] == '"') {
      field += '"';
      i += 2;
      continue;
    }
    ++i;
    break;
  }
  // What follows the closing quote up to the ";" belongs to the field.
  const qsizetype end = data.indexOf(';', i);
  if (end >= 0) field += data.mid(i, end - i);
  return end;
}

}  // namespace

FramedRead FrameRequests(FramingState& state, QByteArrayView read, qsizetype maxPendingBytes) {
  FramedRead result;
  const qsizetype nul = read.indexOf('\0');
  QByteArray data = std::move(state.tail);
  state.tail.clear();
  data.append(nul >= 0 ? read.first(nul) : read);

  QByteArray field;
  qsizetype pos = 0;
  while (pos < data.size()) {
    const qsizetype end = CutField(data, pos, field);
    if (end < 0) {
      state.tail = data.mid(pos);
      break;
    }
    pos = end + 1;
    if (HasControlCharacters(field)) {
      result.fault = FramingFault::ControlCharacters;
      state = {};
      return result;
    }
    if (field == "DONE") {
      result.requests << state.message;
      state.message.clear();
      state.messageBytes = 0;
    } else if (!field.isEmpty()) {
      if (!state.message.isEmpty()) {
        state.message += QLatin1Char(';');
        ++state.messageBytes;
      }
      state.message += DecodeField(field);
      state.messageBytes += field.size();
      result.steps << BuildingStep{state.message, int(result.requests.size())};
    }
    if (state.PendingBytes() > maxPendingBytes) break;
  }
  if (state.PendingBytes() > maxPendingBytes) {
    result.fault = FramingFault::RequestTooLong;
    state = {};
  }
  return result;
}

HttpOpening ClassifyOpening(QByteArrayView firstBytes) {
  static constexpr std::array<QByteArrayView, 6> kMethods = {"GET ", "POST ",    "HEAD ",
                                                             "PUT ", "OPTIONS ", "CONNECT "};
  bool couldStillBe = false;
  for (const QByteArrayView method : kMethods) {
    if (firstBytes.startsWith(method)) return HttpOpening::Http;
    if (method.startsWith(firstBytes)) couldStillBe = true;
  }
  return couldStillBe ? HttpOpening::Undecided : HttpOpening::NotHttp;
}
