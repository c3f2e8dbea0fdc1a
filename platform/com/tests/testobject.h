// The automation classes the tests call: one served by a test plug-in
// module, one by a test local-server executable.
#pragma once

#include "platform/com/dispatchtable.h"

#include <QObject>
#include <QString>
#include <QStringList>

class CComTestObject : public QObject {
  Q_OBJECT
  Q_CLASSINFO("ProgID", "CorvanaTest.Inproc.1")
  Q_CLASSINFO("VersionIndependentProgID", "CorvanaTest.Inproc")
  Q_CLASSINFO("CLSID", "{3F2A1C55-8B0D-4E61-9A57-1D2C3B4A5F60}")
  Q_CLASSINFO("TypeLib", "{3F2A1C55-8B0D-4E61-9A57-1D2C3B4A5F6F}")
  Q_CLASSINFO("TypeLibName", "CorvanaTest 1.0 Type Library")
  Q_PROPERTY(QString Caption READ caption WRITE setCaption)
  Q_PROPERTY(qint32 Count READ count)

public:
  QString caption() const { return caption_; }
  void setCaption(const QString& c) { caption_ = c; }
  qint32 count() const { return 3; }

  // "first last" -> first, last and the number of words.
  Q_INVOKABLE bool Split(const QString& full, QString& first, QString& last, qint16& parts);
  // Twelve parameters of mixed types; the last receives them all joined by '|'.
  Q_INVOKABLE bool Twelve(const QString& a1, qint32 a2, qint16 a3, bool a4, double a5, const QString& a6,
                          qint32 a7, qint32 a8, qint32 a9, qint32 a10, qint32 a11, QString& a12);
  // Enumeration: StartResume 1 starts over; TRUE while more items follow.
  Q_INVOKABLE bool Next(QString& item, qint32 StartResume);
  Q_INVOKABLE void Fail();
  // Writes and reads a value of this computer's registry (HKLM\Software\CorvanaTest).
  Q_INVOKABLE bool Remember(const QString& value);
  Q_INVOKABLE QString Recall();

private:
  QString caption_;
  int cursor_ = 0;
};

class CComTestServer : public CComTestObject {
  Q_OBJECT
  Q_CLASSINFO("ProgID", "CorvanaTest.Server.1")
  Q_CLASSINFO("VersionIndependentProgID", "CorvanaTest.Server")
  Q_CLASSINFO("CLSID", "{7C1E2D3F-4A5B-4C6D-8E9F-0A1B2C3D4E5F}")
  Q_CLASSINFO("TypeLib", "")

public:
  Q_INVOKABLE qint32 ProcessId();
  // Work that goes on after the client lets go: holds the server process,
  // and after ms milliseconds writes the file and lets the process go.
  Q_INVOKABLE void FinishLater(const QString& path, qint32 ms);
};

// The interface of both classes by DISPID (CComTestServer inherits it).
platform::com::DispatchTable testDispatchTable();
