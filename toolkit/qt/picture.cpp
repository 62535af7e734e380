#include "toolkit/qt/picture.h"

#include <QBuffer>
#include <QImageReader>
#include <string_view>
#include <utility>

namespace tk {
namespace {

// The format that the picture's first bytes name; null when unknown.
const char* picture_format(const Picture& picture) {
  static const std::pair<std::string_view, const char*> signatures[] = {
      {"\xFF\xD8\xFF", "jpeg"}, {"\x89PNG", "png"}, {"GIF8", "gif"}, {"BM", "bmp"}};
  for (const auto& [magic, format] : signatures)
    if (picture.starts_with(magic)) return format;
  return nullptr;
}

}  // namespace

QPixmap decode_picture(const Picture& picture) {
  QByteArray bytes = QByteArray::fromRawData(picture.data(), qsizetype(picture.size()));
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer);
  if (const char* format = picture_format(picture)) {
    // A known format goes straight to its decoder; guessing would load and
    // ask every installed image plugin, which start-up pays for.
    reader.setFormat(format);
    reader.setAutoDetectImageFormat(false);
  }
  return QPixmap::fromImage(reader.read());
}

}  // namespace tk
