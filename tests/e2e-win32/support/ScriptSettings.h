#pragma once

// What the scripts that start the Win32 end-to-end tests tell them in their
// environment (with-demo-service.sh, with-squid.sh).

#include <cstdint>
#include <string>

// A variable of the scripts; empty when they did not start the test.
std::string Setting(const char* name);

// The port of the demo service the variables name; 0 when there is none.
std::uint16_t DemoServicePort();
