#pragma once
// The ADO enumerations the callers pass, with their ADO values.

enum CursorTypeEnum { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
enum LockTypeEnum { adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3, adLockBatchOptimistic = 4 };
enum CommandTypeEnum { adCmdText = 1, adCmdTable = 2, adCmdUnknown = 8 };
enum ConnectOptionEnum { adOptionUnspecified = -1 };
enum ObjectStateEnum { adStateClosed = 0, adStateOpen = 1 };
enum AffectEnum { adAffectCurrent = 1 };
enum SearchDirectionEnum { adSearchBackward = -1, adSearchForward = 1 };
enum ParameterDirectionEnum { adParamInput = 1 };
enum DataTypeEnum {
    adSmallInt = 2,
    adInteger = 3,
    adDouble = 5,
    adDate = 7,
    adBSTR = 8,
    adBoolean = 11,
    adBigInt = 20,
    adDBDate = 133,
    adDBTimeStamp = 135,
    adVarChar = 200,
    adLongVarChar = 201,
    adVarWChar = 202,
    adLongVarWChar = 203,
};

// Error codes raised by the layer (HRESULT values as ADO and OLE DB give them).
enum AdoErrorCode : unsigned {
    adErrGeneric = 0x80004005u,
    adErrCommandText = 0x80040E14u,
    adErrMissingParameter = 0x80040E10u,
    adErrTypeMismatch = 0x80020005u,
    adErrNoCurrentRecord = 0x800A0BCDu,
    adErrItemNotFound = 0x800A0CC1u,
    adErrNotUpdatable = 0x800A0CB3u,
    adErrObjectClosed = 0x800A0E78u,
    adErrNullPointer = 0x80004003u,
    adErrProviderNotFound = 0x800A0E7Au,
    // Another program holds a lock on the file for longer than a statement waits.
    adErrResourceLocked = 0x800A0E92u,
    // The file or its disk refused: it (or its journal) cannot be opened,
    // read or written, may not be written, or the disk is full.
    adErrOpeningFile = 0x800A0BBAu,
    adErrReadFile = 0x800A0BBBu,
    adErrWriteFile = 0x800A0BBCu,
    adErrPermissionDenied = 0x800A0E88u,
    adErrOutOfSpace = 0x800A0E96u,
};

// The file or its disk refused the statement, not the statement itself: it
// may succeed once the file can be written again.
constexpr bool IsRefusalOfTheFile(unsigned code) {
    switch (code) {
        case adErrResourceLocked:
        case adErrOpeningFile:
        case adErrReadFile:
        case adErrWriteFile:
        case adErrPermissionDenied:
        case adErrOutOfSpace: return true;
        default: return false;
    }
}
