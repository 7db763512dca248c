/*
 * Walks one new window through its four screens in a fixed order, each built on the state the one
 * before left. The sign-in is filled in but not submitted: the later screens are set up directly
 * on the form and its handlers. Saving is itself a check passed to VisitTheFourScreens, wrapped
 * around the caller's own.
 */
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
    const std::string name = std::string(screen) + std::string(suffix) + ".png";
    const QString path =
        QDir(QStringLiteral(SENDARA_SCREENS_DIR)).filePath(QString::fromStdString(name));
    const QImage picture = form.grab().toImage();
    EXPECT_FALSE(picture.isNull()) << name;
    EXPECT_TRUE(picture.save(path, "PNG")) << path.toStdString();
    // These are the picture's own pixels, not the widget's units: a window 550 wide at a ratio of
    // 1.5 gives 825.
    return picture.size();
}

} // namespace

void VisitTheFourScreens(const TScreenCheck& check) {
    StartedForm started;
    TForm1& form = *started.Form;
    form.show();
    const auto look = [&](std::string_view screen) {
        // Each change must be laid out before the check measures or grabs the window.
        QApplication::processEvents();
        check(form, screen);
    };
    look("welcome");

    QTest::mouseClick(form.ButComprar, Qt::LeftButton);
    QTest::keyClicks(form.id, "colegio1");
    QTest::keyClicks(form.con, "ab12");
    // Set whole, since QTest types only ASCII by key code. The literal is split because a hex
    // escape takes every hex digit after it, and the "a" would be read as part of \xAD.
    form.EditPersona->setText(QString::fromUtf8("Mar\xC3\xAD"
                                                "a Mu\xC3\xB1oz"));
    look("signin");

    // What an accepted sign-in and a download under way leave on the screen.
    form.SetVisible(TControl::PanelControl, false);
    form.ProgressBar1->setValue(40);
    look("working");

    started.Program->Handlers.ShowFinishedScreen();
    look("finished");
    EXPECT_TRUE(started.Messages.Shown().empty());
}

std::vector<QSize> SaveTheFourScreens(std::string_view suffix, const TScreenCheck& check) {
    EXPECT_TRUE(QDir().mkpath(QStringLiteral(SENDARA_SCREENS_DIR)));
    std::vector<QSize> sizes;
    VisitTheFourScreens([&](TForm1& form, std::string_view screen) {
        // Saved first, so a screen whose check fails still leaves its picture.
        sizes.push_back(Save(form, screen, suffix));
        if (check) {
            check(form, screen);
        }
    });
    return sizes;
}
