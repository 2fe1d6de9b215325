#pragma once
// A statement with "?" markers, run on a connection with its parameters bound.
#include "Connection.h"
#include "Parameters.h"
#include "Recordset.h"

#include <string>

class Command {
public:
    void PutRefActiveConnection(const _ConnectionPtr& connection) { connection_ = connection; }
    const _ConnectionPtr& GetActiveConnection() const { return connection_; }
    void PutCommandText(const std::wstring& text) { text_ = text; }
    const std::wstring& GetCommandText() const { return text_; }

    _ParameterPtr CreateParameter(const std::wstring& name, DataTypeEnum type, ParameterDirectionEnum direction,
                                  long size, const _variant_t& value = _variant_t());
    Parameters* GetParameters() { return &parameters_; }

    // Back to no text and no parameters, on the same connection: ready for
    // the next statement without a new command.
    void Clear();

    // As Connection::Execute, with the parameters bound in order.
    _RecordsetPtr Execute(_variant_t* recordsAffected, const _variant_t* parameters = nullptr, long options = adCmdText);

private:
    _ConnectionPtr connection_;
    std::wstring text_;
    Parameters parameters_;
};

using _CommandPtr = AdoPtr<Command>;
