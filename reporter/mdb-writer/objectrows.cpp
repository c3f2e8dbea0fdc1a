/*
 * Gathers an object's rows under one set of names and decides how far an error reaches. The frame
 * in runRowProcedure holds the steps: a step swallows the passed-over errors, and the rest climb
 * to the frame, which ends the object. Rows only become pending in the database here; the caller
 * sends them.
 */
#include "reporter/mdb-writer/objectrows.h"

#include "reporter/engine.h"
#include "reporter/modmain/propertyread.h"

#include "platform/ui/ui.h"

namespace reporter::mdb {

ObjectRows::ObjectRows(ReportDatabase& db, int objectType, QString nameAD, QString nameSAM) : db_(db), type_(objectType) {
  base_.nameAD = std::move(nameAD);
  base_.nameSAM = std::move(nameSAM);
}

void ObjectRows::setNames(const QString& nameAD, const QString& nameSAM) {
  base_.nameAD = nameAD;
  base_.nameSAM = nameSAM;
}

void ObjectRows::setComputer(const QString& propertyClass, qint16 computerID) {
  base_.propertyClass = propertyClass;
  base_.computerID = computerID;
}

// base_ is reused for each row, so names and computer must be set beforehand; later changes do not
// touch rows already pending.
bool ObjectRows::row(const QString& propertyName, const QVariant& value) {
  base_.propertyName = propertyName;
  base_.propertyValue = value;
  const bool added = db_.WritePropertyRow(type_, base_);
  // Set even when the database refuses the row, so result() stays false after one refusal,
  // whatever is added later.
  written_ = true;
  ok_ = ok_ && added;
  return added;
}

bool isPassedOver(platform::HRESULT number, bool computerFrame) {
  return number == platform::HRESULT(0x8000500D) || number == 438 || (computerFrame && number == platform::HRESULT(0x80070035));
}

// Rows the body added before the error stay pending.
void step(const std::function<void()>& body, bool computerFrame) {
  try {
    body();
  } catch (const platform::com::Error& e) {
    if (!isPassedOver(e.number, computerFrame)) throw;
  }
}

bool runRowProcedure(Engine& engine, const ProcedureText& text, const platform::com::Object& object, ObjectRows& rows,
                     const std::function<void()>& body, const std::function<void()>& cleanup) {
  if (object.isNull()) return true;
  try {
    body();
  } catch (const platform::com::Error& e) {
    // Cleanup comes before the message box, which waits for the user.
    if (cleanup) cleanup();
    if (engine.verbose())
      engine.MsgBox(QStringLiteral("The following error was encountered in CorvanaReporter.%1::%2()%3%4%5%6%7%8")
                        .arg(QLatin1String(text.className), QLatin1String(text.name), QLatin1String(text.lineBreak),
                             QLatin1String(text.numberLabel), QString::number(e.number), QLatin1String(text.lineBreak),
                             QLatin1String(text.descLabel), e.description),
                    platform::ui::vbExclamation | platform::ui::vbOKOnly);
    return rows.result();
  }
  if (cleanup) cleanup();
  // A body that ran through answers True even if a row was refused.
  return true;
}

std::optional<QVariantList> getList(const platform::com::Object& object, const QString& property) {
  QVariant v;
  if (modMain::tryGetProperty(object, property, v, modMain::PropertyRead::GetEx) != platform::S_OK) return std::nullopt;
  if (v.typeId() == QMetaType::QVariantList) return v.toList();
  if (v.typeId() == QMetaType::QStringList) {
    QVariantList list;
    for (const QString& s : v.toStringList()) list << s;
    return list;
  }
  // A single value counts as a list of one.
  return QVariantList{v};
}

}  // namespace reporter::mdb
