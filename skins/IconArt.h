#pragma once
// The icon archive's pictures: every command of the icon bars shows the icon a
// freely licensed desktop theme draws for that meaning, recoloured to read on
// the skins' dark backgrounds and set on a round plate a finger can find.
//
// The theme's symbolic icons are single-colour alpha masks shipped as PNGs
// ("<theme>/64x64/<context>/<name>-symbolic.symbolic.png"), so the build needs
// no vector renderer and downloads nothing.

#include <QImage>
#include <QString>
#include <span>

class IconArt {
 public:
  // The theme the build takes its art from unless told otherwise.
  static constexpr const char* kDefaultTheme = "/usr/share/icons/Adwaita";
  // The theme's pictures are taken at this size and scaled down, so the
  // plate's glyph comes out the same at every member size.
  static constexpr int kSourceSize = 64;

  // How a picture is lit: at rest, or under the finger (the "Over" members).
  enum class Look { Rest, Over };

  // One member of the archive and what it means.
  struct Entry {
    const char* member;  // "Icons/64x64/Pause.png"
    int size;            // the member's edge in pixels
    const char* icon;    // the theme's icon name for the meaning
    const char* badge;   // a second theme icon set small in a corner, or null
    Look look;
    const char* meaning;  // what a guest should read from it
  };

  // Every member the icon bars and the library's search button ask for.
  static std::span<const Entry> Entries();

  explicit IconArt(QString themeFolder) : theme_(std::move(themeFolder)) {}

  // The theme's file of icon at kSourceSize, or empty when the theme lacks it.
  QString Find(const QString& icon) const;
  // The finished picture of one entry; null with the reason in why when the
  // theme lacks one of its icons or the file does not decode.
  QImage Render(const Entry& entry, QString* why) const;
  // The program's own icon for the desktop's menu: a note on the same plate,
  // at one of kProgramIconSizes.
  static Entry ProgramIcon(int size);
  static constexpr int kProgramIconSizes[] = {48, 64, 128};
  // Writes ProgramIcon at every size as "<folder>/<n>x<n>/apps/<name>.png",
  // the layout of the desktop's hicolor icon theme.
  bool WriteProgramIcons(const QString& folder, const QString& name, QString* why) const;
  // Renders every entry, then writes the archive. Nothing is written when an
  // icon is missing, so a broken theme stops the build instead of shipping
  // blank bars.
  bool WriteArchive(const QString& out, QString* why) const;

 private:
  QImage LoadMask(const char* icon, QString* why) const;

  QString theme_;
};
