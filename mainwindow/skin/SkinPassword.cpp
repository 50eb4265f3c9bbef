#include "mainwindow/skin/SkinPassword.h"

#include <array>

namespace {

constexpr unsigned char kKey = 0x5A;
// "Qorvane-Skin-1" with every byte xor'ed with kKey, so the text is not found
// by a plain search of the program file.
constexpr std::array<unsigned char, 14> kEnciphered = {0x0B, 0x35, 0x28, 0x2C, 0x3B, 0x34, 0x3F,
                                                       0x77, 0x09, 0x31, 0x33, 0x34, 0x77, 0x6B};

}  // namespace

QByteArray SkinPassword() {
  QByteArray password;
  password.reserve(static_cast<qsizetype>(kEnciphered.size()));
  for (unsigned char c : kEnciphered) password.append(static_cast<char>(c ^ kKey));
  return password;
}
