#pragma once
// The device information map that the device announcement carries: 25 keys in a fixed
// order, named after the Windows version record. On Linux each key gets the closest
// meaning the system offers (see device_info.cpp for the mapping).

#include <QString>

#include <json/json.h>

#include <optional>

namespace norvik::device {

// Where the system's files (etc/os-release, etc/machine-id...) are read from: "/" unless
// changed. Tests point it at a prepared tree.
void setSystemRoot(const QString &root);
[[nodiscard]] QString systemRoot();

// The 25 keys in order, or nothing when the system refuses to tell its version (no
// readable os-release record).
[[nodiscard]] std::optional<Json> readDeviceInfo();

// readDeviceInfo(), or the error map {"Error:": "Failed to get platform version."}.
[[nodiscard]] Json deviceInfoOrError();

// The machine identifier as this application may show it: a keyed hash of the system's
// machine id, never the id itself. Empty when the system has none.
[[nodiscard]] QString appSpecificMachineId(const QByteArray &machineIdHex);

} // namespace norvik::device
