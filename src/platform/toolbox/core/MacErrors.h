#pragma once

#include <cstdint>

// Result codes of the toolbox stand-ins, one list for every area so that no two headers
// define the same code.
using OSErr = int16_t;
using OSStatus = int32_t;

constexpr OSErr noErr = 0;
constexpr OSErr notEnoughHardwareErr = -201; // no such synthesiser
constexpr OSErr badChannel = -205;           // not a sound channel
constexpr OSErr memFullErr = -108;           // not enough room
constexpr OSErr nilHandleErr = -109;         // the handle (or its master pointer) is null
constexpr OSErr memWZErr = -111;             // the handle is not one of ours (or already disposed)
constexpr OSErr memPurErr = -112;            // purging a locked block
constexpr OSErr memLockedErr = -117;         // a locked block cannot move to grow

constexpr OSErr dirFulErr = -33;
constexpr OSErr dskFulErr = -34;
constexpr OSErr nsvErr = -35;
constexpr OSErr ioErr = -36;
constexpr OSErr bdNamErr = -37;
constexpr OSErr fnOpnErr = -38;
constexpr OSErr eofErr = -39;
constexpr OSErr posErr = -40;
constexpr OSErr tmfoErr = -42;
constexpr OSErr fnfErr = -43;
constexpr OSErr wPrErr = -44;
constexpr OSErr fLckdErr = -45;
constexpr OSErr fBsyErr = -47;
constexpr OSErr dupFNErr = -48;
constexpr OSErr paramErr = -50;
constexpr OSErr rfNumErr = -51;
constexpr OSErr permErr = -54;
constexpr OSErr wrPermErr = -61;
constexpr OSErr dirNFErr = -120;
constexpr OSErr notAFileErr = -1302;
constexpr OSErr errFSNoMoreItems = -1417;
constexpr OSErr afpAccessDenied = -5000;

constexpr OSErr errAECoercionFail = -1700;
constexpr OSErr errAEDescNotFound = -1701;
constexpr OSErr errAEWrongDataType = -1703;
constexpr OSErr errAEEventNotHandled = -1708;
constexpr OSErr errAEIllegalIndex = -1719;
constexpr OSErr errAENotASpecialFunction = -1725;
constexpr OSErr errAEEventNotSuspended = -10012; // there is no current event to suspend
constexpr OSErr errOSASystemError = -10001;

constexpr OSStatus eventInternalErr = -9868;
constexpr OSStatus eventParameterNotFoundErr = -9870;
constexpr OSStatus eventNotHandledErr = -9874;
constexpr OSStatus eventLoopTimedOutErr = -9875;
