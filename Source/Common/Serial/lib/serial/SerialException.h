#pragma once

#include <cstring>
#include <stdexcept>
#include <string>

namespace serial
{

/** A misuse of the port: an invalid setting, or opening without a port name. */
class SerialException : public std::runtime_error
{
public:
    explicit SerialException (const std::string& description)
        : std::runtime_error (description) {}
};

/** The system refused an operation on the port; carries the errno value. */
class IOException : public std::runtime_error
{
public:
    IOException (const std::string& description, int errorNumber)
        : std::runtime_error (errorNumber != 0 ? description + ": " + std::strerror (errorNumber) : description),
          errorNumber (errorNumber) {}

    /** The errno value, or 0 when the failure had none. */
    int getErrorNumber() const noexcept { return errorNumber; }

private:
    int errorNumber;
};

/** An operation that needs an open port was called on a closed one. */
class PortNotOpenedException : public std::runtime_error
{
public:
    explicit PortNotOpenedException (const std::string& operation)
        : std::runtime_error (operation + " called on a port that is not open") {}
};

} // namespace serial
