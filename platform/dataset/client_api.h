#pragma once

// Private to the dataset layer: the only header that sees ibase.h.

#include "dataset/error.h"

#include <ibase.h>

#include <string>

namespace dataset {

// The client library's entry points, resolved one by one from the loaded library.
struct ClientApi {
    decltype(&::isc_attach_database) attachDatabase = nullptr;
    decltype(&::isc_detach_database) detachDatabase = nullptr;
    decltype(&::isc_start_transaction) startTransaction = nullptr;
    decltype(&::isc_rollback_transaction) rollbackTransaction = nullptr;
    decltype(&::isc_dsql_allocate_statement) allocateStatement = nullptr;
    decltype(&::isc_dsql_prepare) prepare = nullptr;
    decltype(&::isc_dsql_describe) describe = nullptr;
    decltype(&::isc_dsql_describe_bind) describeBind = nullptr;
    decltype(&::isc_dsql_execute) execute = nullptr;
    decltype(&::isc_dsql_fetch) fetch = nullptr;
    decltype(&::isc_dsql_free_statement) freeStatement = nullptr;
    decltype(&::isc_open_blob2) openBlob = nullptr;
    decltype(&::isc_get_segment) getSegment = nullptr;
    decltype(&::isc_close_blob) closeBlob = nullptr;
    decltype(&::fb_interpret) interpret = nullptr;
    decltype(&::isc_sqlcode) sqlCode = nullptr;
};

// A status vector as the client library fills it.
using Status = ISC_STATUS_ARRAY;

inline bool failed(const Status& status) noexcept
{
    return status[0] == 1 && status[1] != 0;
}

// The one translation of a status vector into our error: the engine's lines in order, its SQL
// code and the engine's own error code.
Error statusError(const ClientApi& api, const Status& status, std::string context);

// Throws statusError when the call reported a failure.
inline void check(const ClientApi& api, const Status& status, const char* context)
{
    if (failed(status))
        throw statusError(api, status, context);
}

} // namespace dataset
