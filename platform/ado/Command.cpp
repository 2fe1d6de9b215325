/*
 * Creates parameter objects and runs the command text on its active connection, with the collected
 * values bound in order.
 */
#include "Command.h"

_ParameterPtr Command::CreateParameter(const std::wstring& name, DataTypeEnum type, ParameterDirectionEnum direction,
                                       long size, const _variant_t& value) {
    return _ParameterPtr(std::make_shared<Parameter>(name, type, direction, size, value));
}

// The last two arguments are ignored; an unset connection raises _com_error through AdoPtr before
// anything runs.
_RecordsetPtr Command::Execute(_variant_t* recordsAffected, const _variant_t*, long) {
    return connection_->Run(text_, parameters_.BoundValues(), recordsAffected);
}

void Command::Clear() {
    text_.clear();
    parameters_.Clear();
}
