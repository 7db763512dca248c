#pragma once

// Running openssl from the Linux tests through QProcess: a command that is
// waited for, and `openssl s_server` started and waited for until it takes
// connections.

#include <QProcess>
#include <QStringList>

#include <cstdint>

// Runs openssl with arguments to its end; throws std::runtime_error when it
// fails.
void RunOpenssl(const QStringList& arguments);

// Starts `openssl s_server` with arguments (which listen on 127.0.0.1:port)
// in server, and returns once the port takes connections; throws
// std::runtime_error when the server ends or does not start.
void StartOpensslServer(QProcess& server, const QStringList& arguments, std::uint16_t port);
