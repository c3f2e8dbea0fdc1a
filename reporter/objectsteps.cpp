/*
 * Wraps the building of one object's block so that a failure ends that object alone and reaches
 * the caller as false.
 */
#include "reporter/objectsteps.h"

#include "reporter/engine.h"
#include "reporter/walk.h"

#include "platform/ui/ui.h"

namespace reporter {

void showObjectError(WalkingWriter& writer, const char* procedure, const platform::com::Error& error) {
  Engine& engine = writer.engine();
  if (engine.verbose())
    engine.MsgBox(QStringLiteral("The following error was encountered in CorvanaReporter.Reporter::") + QLatin1String(procedure) +
                      QStringLiteral("()") + writer.objectErrorBreak() + QStringLiteral("Number: ") + QString::number(error.number) +
                      QStringLiteral("\r\nDesc: ") + error.description,
                  platform::ui::vbExclamation);
}

bool runObjectProcedure(WalkingWriter& writer, const char* procedure, const platform::com::Object& object, OnObjectError onError,
                        const std::function<void(QString& block)>& build, const std::function<void(QString& block)>& cleanup) {
  if (object.isNull()) return true;
  QString block;
  try {
    build(block);
  } catch (const platform::com::Error& e) {
    // Cleanup runs before the message, so a box waiting for an answer does not hold it up, and it
    // may still add to the block written below.
    if (cleanup) cleanup(block);
    showObjectError(writer, procedure, e);
    // The result of this write is not looked at, since the answer is false either way.
    if (onError == OnObjectError::WriteBlockSoFar) writer.file().WriteLine(block);
    return false;
  }
  if (cleanup) cleanup(block);
  return writer.file().WriteLine(block);
}

}  // namespace reporter
