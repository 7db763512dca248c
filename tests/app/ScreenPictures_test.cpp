// Renders the four screens to PNG files under the build's screens/ folder,
// for a reviewer to compare with the window's layout.
#include "support/FormProbe.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void Save(TForm1& form, const char* name) {
    QApplication::processEvents();
    const QString path = QDir(QStringLiteral(SENDARA_SCREENS_DIR)).filePath(name);
    const QImage picture = form.grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(550, 659));
    ASSERT_TRUE(picture.save(path, "PNG")) << path.toStdString();
}

} // namespace

TEST(ScreenPictures, WelcomeSignInWorkingFinished) {
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(SENDARA_SCREENS_DIR)));
    StartedForm started;
    TForm1& form = *started.Form;
    form.show();
    Save(form, "welcome.png");

    QTest::mouseClick(form.ButComprar, Qt::LeftButton);
    QTest::keyClicks(form.id, "colegio1");
    QTest::keyClicks(form.con, "ab12");
    form.EditPersona->setText(QString::fromUtf8("Mar\xC3\xAD"
                                                "a Mu\xC3\xB1oz"));
    Save(form, "signin.png");

    // What an accepted sign-in and a download under way leave on the screen.
    form.PanelControl->hide();
    form.ProgressBar1->setValue(40);
    Save(form, "working.png");

    form.ShowFinishedScreen();
    Save(form, "finished.png");
    EXPECT_TRUE(started.Messages.Shown().empty());
}
