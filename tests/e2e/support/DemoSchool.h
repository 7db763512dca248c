#pragma once

// The school every end-to-end run signs in as: the first of the demo
// service's built-in table.

#include "tools/demo-service/CustomerTable.h"

inline const demo::TDemoCustomer& DemoSchool() {
    static const demo::TCustomerTable table = demo::TCustomerTable::BuiltIn();
    return table.Customers().front();
}
