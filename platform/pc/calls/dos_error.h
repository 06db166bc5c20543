// The error codes DOS returns in AX with the carry flag set, and the results
// that carry them.
#pragma once

#include <cstdint>

namespace pc {

// 0 when the call worked, else one of the codes below.
struct DosStatus {
    uint16_t error = 0;
    bool ok() const { return error == 0; }
};

template <class T>
struct DosResult : DosStatus {
    T value{};
};

}  // namespace pc

namespace pc::dos_error {

inline constexpr uint16_t kInvalidFunction = 1;
inline constexpr uint16_t kFileNotFound = 2;
inline constexpr uint16_t kPathNotFound = 3;
inline constexpr uint16_t kTooManyHandles = 4;
inline constexpr uint16_t kAccessDenied = 5;
inline constexpr uint16_t kInvalidHandle = 6;
inline constexpr uint16_t kArenaTrashed = 7;
inline constexpr uint16_t kNotEnoughMemory = 8;
inline constexpr uint16_t kInvalidBlock = 9;
inline constexpr uint16_t kInvalidEnvironment = 10;
inline constexpr uint16_t kInvalidFormat = 11;
inline constexpr uint16_t kInvalidAccess = 12;
inline constexpr uint16_t kInvalidDrive = 15;
inline constexpr uint16_t kNotSameDevice = 17;
inline constexpr uint16_t kNoMoreFiles = 18;
inline constexpr uint16_t kWriteProtect = 19;
inline constexpr uint16_t kNotReady = 21;

}  // namespace pc::dos_error
