#pragma once

// The school every end-to-end run signs in as: the first of the demo
// service's built-in table; and the clicks and keys that sign it in and start
// the run.

#include "app/qt/MainWindow.h"
#include "tools/demo-service/CustomerTable.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

inline const demo::TDemoCustomer& DemoSchool() {
    static const demo::TCustomerTable table = demo::TCustomerTable::BuiltIn();
    return table.Customers().front();
}

inline void SignInAsDemoSchoolAndRun(TForm1& form) {
    QTest::mouseClick(form.ButComprar, Qt::LeftButton);
    QTest::keyClicks(form.id, QString::fromStdString(DemoSchool().Identifier));
    QTest::keyClicks(form.con, QString::fromStdString(DemoSchool().Password));
    QTest::keyClicks(form.EditPersona, "Ana Ruiz Soler");
    QTest::mouseClick(form.BotControl, Qt::LeftButton);
}
