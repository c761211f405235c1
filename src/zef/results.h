// The two kinds of result that reach the host: the framework's and the codec manager's.
#pragma once

#include <cstdint>

namespace quarn {

/// Negative on failure. The host may answer with values of its own.
using ZEFResult = int32_t;

inline constexpr ZEFResult kZEFSuccess = 0;
inline constexpr ZEFResult kZEFNothing = 1;  ///< No entry, or the end of a list.
inline constexpr auto kZEFOutOfMemory = ZEFResult(0x80000002);
inline constexpr auto kZEFInvalidArgument = ZEFResult(0x80000003);
inline constexpr auto kZEFNoInterface = ZEFResult(0x80000004);
inline constexpr auto kZEFNullPointer = ZEFResult(0x80000005);
inline constexpr auto kZEFFailure = ZEFResult(0x80000008);
inline constexpr auto kZEFUnexpected = ZEFResult(0x8000FFFF);
inline constexpr auto kZEFNoAggregation = ZEFResult(0x80040110);
inline constexpr auto kZEFClassNotAvailable = ZEFResult(0x80040111);
inline constexpr auto kZEFNoStoredSize = ZEFResult(0xA000006A);

constexpr bool Failed(ZEFResult result) { return result < 0; }

enum CMError_t : int32_t {
    kCMSuccess = 0,
    kCMInvalidArgument = 1,
    kCMNoMemory = 2,
    kCMNotSupported = 3,
    kCMFormatsRefused = 5,
    kCMUnalignedBuffer = 8,
    kCMBadColorSpace = 10,
    kCMBadComponentOrder = 11,
    kCMBadResolution = 13,
    kCMBadVideoStandard = 14,
    kCMBadComponentType = 15,
    kCMBadFieldOrder = 16,
    kCMBadRasterGeometry = 17,
    kCMBadDataFormat = 23,
    kCMCodecNotCreated = 25,
    kCMUnsupportedRaster = 26,
    kCMNoMoreFormats = 29,
    kCMNotInitialized = 30,
    kCMCodecSetUpFailed = 31,
    kCMInvalidOperation = 32,
    kCMNotReady = 35,
    kCMCodecError = 36,
    kCMException = 38,
    kCMNoTransmogrifier = 39,
    kCMSignalStandardsDiffer = 40,
    kCMTransformException = 41,
    kCMUnknownParameter = 42,
    kCMWrongValueType = 43,
    kCMStringTooLong = 44,
    kCMBadLength = 45,
    kCMReadOnly = 46,
};

}  // namespace quarn
