/*
 * Maps requested face names to installed ones and builds GDI fonts from them, keeping both results
 * in static maps. font_of gets its face from installed_face, which probes the system only for a
 * name it has not met. The maps have no lock, so calls must not overlap.
 */
#include "toolkit/win32/fonts.h"

#include <map>
#include <tuple>

#include "toolkit/win32/wide.h"

namespace tk {
namespace {

int CALLBACK note_found(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  // Zero ends the enumeration at the first match.
  return 0;
}

bool installed(const std::wstring& face) {
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  lstrcpynW(wanted.lfFaceName, face.c_str(), LF_FACESIZE);
  bool found = false;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &wanted, note_found, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

}  // namespace

std::wstring installed_face(const std::string& name) {
  static std::map<std::string, std::wstring> chosen;
  auto it = chosen.find(name);
  if (it != chosen.end()) return it->second;
  // The English names of the same faces first, then what Linux desktops (and Wine on them) have.
  const wchar_t* const fallbacks[] = {L"Microsoft YaHei",     L"SimSun",
                                      L"WenQuanYi Micro Hei", L"Noto Sans CJK SC",
                                      L"WenQuanYi Zen Hei",   L"Droid Sans Fallback"};
  std::wstring face = wide(name);
  if (!installed(face)) {
    // Stays when no fallback is installed either; CreateFontW then picks a substitute.
    face = L"SimSun";
    for (const wchar_t* f : fallbacks)
      if (installed(f)) {
        face = f;
        break;
      }
  }
  return chosen[name] = face;
}

HFONT font_of(const Style& style) {
  static std::map<std::tuple<std::string, int, bool>, HFONT> made;
  // The default is applied before the lookup, so sizes 0 and 12 share one handle. The map keeps
  // that handle, so callers must not delete it.
  const int size = style.size > 0 ? style.size : 12;
  HFONT& font = made[{style.font, size, style.bold}];
  if (!font)
    font = CreateFontW(-size, 0, 0, 0, style.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH,
                       installed_face(style.font).c_str());
  return font;
}

}  // namespace tk
