#include "support/ScreenPictures.h"

#include "support/FormProbe.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace {

QSize Save(TForm1& form, std::string_view screen, std::string_view suffix) {
    QApplication::processEvents();
    const std::string name = std::string(screen) + std::string(suffix) + ".png";
    const QString path =
        QDir(QStringLiteral(SENDARA_SCREENS_DIR)).filePath(QString::fromStdString(name));
    const QImage picture = form.grab().toImage();
    EXPECT_FALSE(picture.isNull()) << name;
    EXPECT_TRUE(picture.save(path, "PNG")) << path.toStdString();
    return picture.size();
}

} // namespace

std::vector<QSize> SaveTheFourScreens(std::string_view suffix) {
    EXPECT_TRUE(QDir().mkpath(QStringLiteral(SENDARA_SCREENS_DIR)));
    StartedForm started;
    TForm1& form = *started.Form;
    form.show();
    std::vector<QSize> sizes;
    sizes.push_back(Save(form, "welcome", suffix));

    QTest::mouseClick(form.ButComprar, Qt::LeftButton);
    QTest::keyClicks(form.id, "colegio1");
    QTest::keyClicks(form.con, "ab12");
    form.EditPersona->setText(QString::fromUtf8("Mar\xC3\xAD"
                                                "a Mu\xC3\xB1oz"));
    sizes.push_back(Save(form, "signin", suffix));

    // What an accepted sign-in and a download under way leave on the screen.
    form.PanelControl->hide();
    form.ProgressBar1->setValue(40);
    sizes.push_back(Save(form, "working", suffix));

    started.Program->Handlers.ShowFinishedScreen();
    sizes.push_back(Save(form, "finished", suffix));
    EXPECT_TRUE(started.Messages.Shown().empty());
    return sizes;
}
