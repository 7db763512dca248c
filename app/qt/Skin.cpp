#include "app/qt/Skin.h"

#include <QFile>

// The resource lives in a static library: register it before first use.
// Q_INIT_RESOURCE must be used at global scope.
static void InitSkinResource() {
    Q_INIT_RESOURCE(skin);
}

QString SkinStyleSheet() {
    InitSkinResource();
    QFile file(QStringLiteral(":/skin/Sendara.qss"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}
