// The error pattern of the object procedures of the writers.
//
// An object procedure builds its object's whole block in memory and writes
// it with one write at the end. Each of its steps runs through step(): the
// directory's property-not-found error (0x8000500D) and "object doesn't
// support this property or method" (438) skip just that step, so what it
// would have added is missing and the object is still written. Any other
// error ends the object: runObjectProcedure shows the verbose message and
// answers False, writing the block so far or nothing, as the procedure says.
#pragma once

#include "platform/com/error.h"
#include "platform/com/object.h"

#include <QString>

#include <functional>

namespace reporter {

class WalkingWriter;

inline bool isSkippedStepError(platform::HRESULT number) {
  return number == platform::E_ADS_PROPERTY_NOT_FOUND || number == platform::ERR_OBJECT_DOESNT_SUPPORT;
}

template <typename Step>
void step(Step&& s) {
  try {
    s();
  } catch (const platform::com::Error& e) {
    if (!isSkippedStepError(e.number)) throw;
  }
}

// What of a failed object reaches the file.
enum class OnObjectError {
  WriteNothing,      // the object leaves no trace (the NT user and group procedures)
  WriteBlockSoFar,   // the block as far as it was built
};

// In verbose mode, the message of an error that ended an object:
// "The following error was encountered in CorvanaReporter.Reporter::" +
// procedure + "()", the writer's break, "Number: " and "Desc: " lines.
void showObjectError(WalkingWriter& writer, const char* procedure, const platform::com::Error& error);

// Runs an object procedure: nothing for a null object (True); otherwise
// build(block), then one write of the block (True when it succeeds). An
// error that build lets through shows "The following error was encountered
// in CorvanaReporter.Reporter::<procedure>()" with its number and
// description (verbose mode only), writes the block as onError says, and
// answers False. cleanup, when given, runs after build however it ended
// (a computer procedure stops the RemoteRegistry service it started).
bool runObjectProcedure(WalkingWriter& writer, const char* procedure, const platform::com::Object& object, OnObjectError onError,
                        const std::function<void(QString& block)>& build, const std::function<void(QString& block)>& cleanup = {});

}  // namespace reporter
