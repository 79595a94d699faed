#pragma once

#include <QString>

#include <exception>

// The base of every error the reader may see; Message is shown as it stands.
class Exception : public std::exception {
public:
  Exception() = default;
  explicit Exception(QString message) : Message(std::move(message)) {}
  const char* what() const noexcept override { return "Exception"; }

  QString Message;
};

// A file could not be opened: missing, a folder, or not readable.
class EFOpenError : public Exception {
public:
  using Exception::Exception;
};

// A file opened but its content could not be read.
class EStreamError : public Exception {
public:
  using Exception::Exception;
};
