#pragma once

#include <QQuickImageProvider>

namespace norvik {

// The pictures bundled with the program, for "image://norvik/<path in the resources>":
//   Image { source: "image://norvik/packages/norvik_ui/assets/core/icons/logo-22.png";
//           sourceSize.width: 22; sourceSize.height: 22 }
// The first window's pictures come through here. Qt Quick's own loading of a file asks
// Qt for every picture format it reads the first time it loads one, which loads every
// image-format plugin installed (TIFF, WebP, MNG, colour management and the rest) before
// the first frame; this reads the file with Qt's reader of its own format and nothing
// else. With a source size, an item that asks for more pixels than the picture has (a
// 2x screen) gets the "@2x" twin beside it when there is one; a picture larger than asked
// is scaled down, a smaller one is not scaled up, as Qt Quick does with files.
// Registered in every engine that imports Norvik.Ui (norvik_ui_plugin.cpp).
class BundledPictures : public QQuickImageProvider
{
public:
    static constexpr const char *providerId = "norvik";

    BundledPictures();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;
};

} // namespace norvik
