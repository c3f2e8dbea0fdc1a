/*
 * Presents a computer's Windows services, file service, shares, sessions, open files and print
 * queues as directory nodes. bindServiceObject resolves one path to a node, and computerServices
 * lists a computer's nodes. Service, share and queue nodes read their data anew on each load,
 * while session, open-file and print-job records keep the values read when they were listed.
 * Services go through the service manager, shares through the NetShare calls, and print queues
 * through the store, where PrintQueueNode runs its reads and writes inside withPrinter. A commit
 * checks the changes it is given before it stores anything.
 */
#include "platform/adsi/ntstore_p.h"
#include "platform/adsi/winnt_p.h"

#include "platform/com/variant.h"
#include "platform/runtime/locale.h"
#include "platform/net/shares.h"
#include "platform/scm/manager.h"
#include "platform/scm/service.h"
#include "platform/scm/types.h"
#include "platform/world/internal.h"

#include <QTimeZone>

#include <limits>

namespace platform::adsi {

namespace {

// The spelling written into paths for the file service; incoming names are compared with it
// regardless of case.
constexpr const char* kFileService = "LanmanServer";

// Drops the last depth elements to get the computer's path: with DOM, PC, LanmanServer, DATA and a
// depth of 2, the path is built from DOM and PC. The depth has to match how far below the computer
// the node sits, 1 for a service or queue and 2 for a share.
QString hostOf(const QStringList& elements, int depth) { return winntPath(elements.mid(0, elements.size() - depth)); }

// Reads the first value only and leaves out untouched on failure. A change without values is a
// conversion error here, not a zero, so clearing a numeric property is refused.
HRESULT toInt(const Change& c, qint32& out) {
  QVariant v;
  if (c.values.isEmpty() || com::coerce(c.values.first(), QMetaType::fromType<qint32>(), v) != S_OK) return E_ADS_CANT_CONVERT_DATATYPE;
  out = v.toInt();
  return S_OK;
}

// A change without values gives an empty text, so clearing a text property goes through, unlike in
// toInt.
QString textOf(const Change& c) { return c.values.isEmpty() ? QString() : c.values.first().toString(); }

// A queue's hours as the directory gives them: a time of day on the zero date.
QDateTime timeOfDay(qint64 minutes) { return QDateTime(runtime::zeroDate(), QTime(0, 0).addSecs(int(minutes % 1440) * 60)); }

// The time of day of a written date-time, in minutes after midnight.
HRESULT toMinutes(const Change& c, qint64& out) {
  QVariant v;
  // The empty check has to come first, since first() needs an element. The validity check catches
  // a conversion that succeeds but yields no real date.
  if (c.values.isEmpty() || com::coerce(c.values.first(), QMetaType::fromType<QDateTime>(), v) != S_OK || !v.toDateTime().isValid())
    return E_ADS_CANT_CONVERT_DATATYPE;
  const QTime t = v.toDateTime().time();
  // Seconds are dropped and the result stays within 0 to 1439: 14:30:45 gives 14 * 60 + 30 = 870,
  // which timeOfDay turns back into 14:30.
  out = t.hour() * 60 + t.minute();
  return S_OK;
}

// ---- services ----

class ServiceNode final : public OperatedNode {
public:
  ServiceNode(QStringList elements, QString computer) : OperatedNode(std::move(elements), QStringLiteral("Service"), std::move(computer)) {}
  Kind kind() const override { return Kind::Service; }

  // Needs both query rights because the configuration and the running state come from two calls.
  // The attributes are gathered in a local map and reach out only at the end, so a failed query
  // leaves out as it was.
  HRESULT load(const QStringList& names, AttrMap& out) override {
    scm::ScService service;
    if (const HRESULT hr = open(scm::SERVICE_QUERY_CONFIG | scm::SERVICE_QUERY_STATUS, service); hr != S_OK) return hr;
    scm::ServiceConfig config;
    quint32 needed = 0;
    if (const Status st = scm::QueryServiceConfig(service, 8192, config, needed); st != NERR_Success) return fromStatus(st);
    scm::ServiceStatus status;
    if (const Status st = scm::QueryServiceStatus(service, status); st != NERR_Success) return fromStatus(st);
    AttrMap all;
    all.set(QStringLiteral("Name"), {name()});
    all.set(QStringLiteral("DisplayName"), {config.displayName});
    all.set(QStringLiteral("HostComputer"), {hostOf(elements_, 1)});
    all.set(QStringLiteral("ServiceType"), {qint32(config.serviceType)});
    all.set(QStringLiteral("StartType"), {qint32(config.startType)});
    all.set(QStringLiteral("ErrorControl"), {qint32(config.errorControl)});
    all.set(QStringLiteral("Path"), {config.binaryPathName});
    all.set(QStringLiteral("LoadOrderGroup"), {config.loadOrderGroup});
    all.set(QStringLiteral("ServiceAccountName"), {config.serviceStartName});
    all.set(QStringLiteral("Status"), {qint32(status.currentState)});
    // A service with no dependencies gets no Dependencies attribute at all, rather than one with
    // an empty list.
    if (!config.dependencies.isEmpty()) {
      Values d;
      for (const QString& x : config.dependencies) d << x;
      all.set(QStringLiteral("Dependencies"), d);
    }
    std::move(all).select(names, out);
    return S_OK;
  }

  // Collects the changes into one request and sends it with a single ChangeServiceConfig call. An
  // unknown name or unusable number returns before the service is opened, so a list that is partly
  // bad changes nothing. When a property occurs twice, the later entry wins.
  HRESULT commit(const std::vector<Change>& changes) override {
    scm::ServiceConfigChange change;
    for (const Change& c : changes) {
      const QString n = c.name.toLower();
      qint32 number = 0;
      if (n == QLatin1String("displayname")) change.displayName = textOf(c);
      else if (n == QLatin1String("path")) change.binaryPathName = textOf(c);
      else if (n == QLatin1String("loadordergroup")) change.loadOrderGroup = textOf(c);
      else if (n == QLatin1String("serviceaccountname")) change.serviceStartName = textOf(c);
      else if (n == QLatin1String("dependencies")) {
        // The values given become the whole new dependency list, so a caller adding one entry has
        // to send the existing ones too.
        QStringList d;
        for (const QVariant& v : c.values) d << v.toString();
        change.dependencies = d;
      } else if (n == QLatin1String("starttype") || n == QLatin1String("servicetype") || n == QLatin1String("errorcontrol")) {
        // The three numeric settings share one conversion, and the conditional below picks the
        // field that receives it. Its last arm, errorControl, is right only because the outer test
        // admits just these three names; a fourth numeric property needs an arm of its own.
        if (const HRESULT hr = toInt(c, number); hr != S_OK) return hr;
        (n == QLatin1String("starttype") ? change.startType : n == QLatin1String("servicetype") ? change.serviceType : change.errorControl) = quint32(number);
      } else {
        return E_ADS_PROPERTY_NOT_SUPPORTED;
      }
    }
    scm::ScService service;
    if (const HRESULT hr = open(scm::SERVICE_CHANGE_CONFIG, service); hr != S_OK) return hr;
    return fromStatus(scm::ChangeServiceConfig(service, change));
  }

  // The password travels in a request of its own with no other field set, since commit knows no
  // property for it.
  HRESULT setPassword(const QString& password) override {
    scm::ScService service;
    if (const HRESULT hr = open(scm::SERVICE_CHANGE_CONFIG, service); hr != S_OK) return hr;
    scm::ServiceConfigChange change;
    change.password = password;
    return fromStatus(scm::ChangeServiceConfig(service, change));
  }

  HRESULT status(qint32& out) override {
    scm::ScService service;
    if (const HRESULT hr = open(scm::SERVICE_QUERY_STATUS, service); hr != S_OK) return hr;
    scm::ServiceStatus s;
    if (const Status st = scm::QueryServiceStatus(service, s); st != NERR_Success) return fromStatus(st);
    out = qint32(s.currentState);
    return S_OK;
  }

  // Asks for the start, stop and pause rights together, whichever operation follows. Access is
  // thus checked before op is looked at, and a Purge on a service that cannot be opened reports
  // the open error.
  HRESULT operate(Operation op) override {
    scm::ScService service;
    if (const HRESULT hr = open(scm::SERVICE_START | scm::SERVICE_STOP | scm::SERVICE_PAUSE_CONTINUE, service); hr != S_OK) return hr;
    if (op == Operation::Start) return fromStatus(scm::StartService(service, {}));
    const quint32 control = op == Operation::Stop    ? scm::SERVICE_CONTROL_STOP
                            : op == Operation::Pause ? scm::SERVICE_CONTROL_PAUSE
                                                     : scm::SERVICE_CONTROL_CONTINUE;
    // control falls back to CONTINUE for whatever is neither Stop nor Pause, Purge included. This
    // test must stay ahead of ControlService, or purging a service would send it a continue.
    if (op == Operation::Purge) return ERR_OBJECT_DOESNT_SUPPORT;
    scm::ServiceStatus s;
    return fromStatus(scm::ControlService(service, control, s));
  }

  QString attributeOf(const QString& property) const override { return property; }

private:
  // Connects to the service manager with the connect right alone, then asks for access on the
  // service itself. manager ends with this method while callers go on using service, so they rely
  // on the service handle outliving the manager's.
  HRESULT open(quint32 access, scm::ScService& service) const {
    scm::ScManager manager;
    if (const Status st = scm::OpenSCManager(server(), QString(), scm::SC_MANAGER_CONNECT, manager); st != NERR_Success) return fromStatus(st);
    if (const Status st = scm::OpenService(manager, name(), access, service); st != NERR_Success) return fromStatus(st);
    return S_OK;
  }
};

// ---- the file service, its shares, sessions and open resources ----

class ShareNode final : public WinNTNode {
public:
  // created marks a share that exists only in this object so far: createChild passes true, while
  // binding and listing leave it false.
  ShareNode(QStringList elements, QString computer, bool created = false)
      : WinNTNode(std::move(elements), QStringLiteral("FileShare"), std::move(computer)), new_(created) {}
  Kind kind() const override { return Kind::FileShare; }
  bool isNew() const override { return new_; }

  HRESULT load(const QStringList& names, AttrMap& out) override {
    // A new share has nothing on the server to read until commit has added it.
    if (new_) return E_ADS_OBJECT_UNBOUND;
    net::ShareInfo2 info;
    if (const Status st = net::NetShareGetInfo(server(), name(), info); st != NERR_Success) return fromStatus(st);
    AttrMap all;
    all.set(QStringLiteral("Name"), {info.name});
    all.set(QStringLiteral("Description"), {info.remark});
    all.set(QStringLiteral("Path"), {info.path});
    all.set(QStringLiteral("HostComputer"), {hostOf(elements_, 2)});
    all.set(QStringLiteral("CurrentUserCount"), {qint32(info.currentUses)});
    all.set(QStringLiteral("MaxUserCount"), {qint32(info.maxUses)});   // -1: no limit
    std::move(all).select(names, out);
    return S_OK;
  }

  // For an existing share the current settings are read first, because the whole record is written
  // back and fields absent from changes must keep their values. A new share starts from its name
  // alone. The changes are applied to the local record, so an unknown property or bad number
  // returns before anything is written.
  HRESULT commit(const std::vector<Change>& changes) override {
    net::ShareInfo2 info;
    if (new_) info.name = name();
    else if (const Status st = net::NetShareGetInfo(server(), name(), info); st != NERR_Success) return fromStatus(st);
    for (const Change& c : changes) {
      const QString n = c.name.toLower();
      if (n == QLatin1String("description")) info.remark = textOf(c);
      else if (n == QLatin1String("path")) info.path = textOf(c);
      else if (n == QLatin1String("maxusercount")) {
        qint32 v = 0;
        if (const HRESULT hr = toInt(c, v); hr != S_OK) return hr;
        // -1 becomes 4294967295 here, and load's cast to qint32 turns it back into -1.
        info.maxUses = quint32(v);
      } else {
        return E_ADS_PROPERTY_NOT_SUPPORTED;
      }
    }
    if (!new_) return fromStatus(net::NetShareSetInfo(server(), name(), info));
    // A new share: a name the server refuses or has already is an
    // unspecified failure, a path it cannot share is not found or invalid.
    const Status st = net::NetShareAdd(server(), info);
    // Cleared only when the add succeeded, so after a failure the object is still new and a later
    // commit tries to add it again instead of updating.
    if (st == NERR_Success) new_ = false;
    if (st == ERROR_INVALID_NAME || st == NERR_DuplicateShare) return E_FAIL;
    // Splits one server status by the look of the path: an empty path or one with a forward slash,
    // such as C:/data, is reported as an invalid name, while C:\data counts as well formed but not
    // found.
    if (st == NERR_UnknownDevDir) return info.path.isEmpty() || info.path.contains(QLatin1Char('/')) ? fromStatus(ERROR_INVALID_NAME)
                                                                                                    : fromStatus(ERROR_FILE_NOT_FOUND);
    return fromStatus(st);
  }
  QString attributeOf(const QString& property) const override { return property; }

private:
  // While true, load refuses and commit adds; once false, load reads the server and commit updates
  // the existing share.
  bool new_ = false;
};

// A session or an open resource: values read once from the computer's lists.
class RecordNode final : public WinNTNode {
public:
  RecordNode(QStringList elements, QString cls, QString computer, AttrMap values, Kind kind)
      : WinNTNode(std::move(elements), std::move(cls), std::move(computer)), values_(std::move(values)), kind_(kind) {}
  Kind kind() const override { return kind_; }
  HRESULT load(const QStringList& names, AttrMap& out) override {
    // select is called on an expiring map, so it gets a copy; values_ has to stay whole for the
    // next load.
    AttrMap copy = values_;
    std::move(copy).select(names, out);
    return S_OK;
  }
  // An empty change list succeeds, which lets a caller commit an untouched record; one change or
  // more is refused.
  HRESULT commit(const std::vector<Change>& changes) override { return changes.empty() ? S_OK : E_ADS_PROPERTY_NOT_SUPPORTED; }
  QString attributeOf(const QString& property) const override { return property; }

private:
  // No method here refreshes these values; a caller wanting current ones has to list the records
  // again.
  AttrMap values_;
  Kind kind_;
};

// The node for the file service itself, container of the shares. Its own attributes come from the
// path and a constant, so load asks the computer nothing, while the methods for shares, sessions
// and open files fetch their data when called.
class LanmanServerNode final : public FileServiceNode {
public:
  LanmanServerNode(QStringList elements, QString computer)
      : FileServiceNode(std::move(elements), QStringLiteral("FileService"), std::move(computer)) {}
  Kind kind() const override { return Kind::FileService; }
  bool isContainer() const override { return true; }

  HRESULT load(const QStringList& names, AttrMap& out) override {
    AttrMap all;
    all.set(QStringLiteral("Name"), {name()});
    all.set(QStringLiteral("HostComputer"), {hostOf(elements_, 1)});
    all.set(QStringLiteral("MaxUserCount"), {qint32(-1)});
    std::move(all).select(names, out);
    return S_OK;
  }
  HRESULT commit(const std::vector<Change>& changes) override { return changes.empty() ? S_OK : E_ADS_PROPERTY_NOT_SUPPORTED; }

  HRESULT children(const QStringList& classes, std::vector<std::unique_ptr<Node>>& out) override {
    // An empty filter means every class. A filter without FileShare gives an empty list and
    // success, not an error, since shares are the only children listed.
    if (!classes.isEmpty() && !classes.contains(QLatin1String("FileShare"), Qt::CaseInsensitive)) return S_OK;
    return guarded([&]() -> HRESULT {
      for (const QString& s : ntstore::sharesOf(server_)) out.push_back(std::make_unique<ShareNode>(elements_ + QStringList{s}, server_));
      return S_OK;
    });
  }

  HRESULT child(const QString& cls, const QString& relativeName, std::unique_ptr<Node>& out) override {
    if (!cls.isEmpty() && cls.compare(QLatin1String("FileShare"), Qt::CaseInsensitive) != 0) return E_ADS_UNKNOWN_OBJECT;
    net::ShareInfo2 info;
    if (const Status st = net::NetShareGetInfo(server(), relativeName, info); st != NERR_Success) return fromStatus(st);
    // Uses info.name rather than relativeName, so the path element carries the spelling the server
    // returned, whatever the caller wrote.
    out = std::make_unique<ShareNode>(elements_ + QStringList{info.name}, server_);
    return S_OK;
  }

  // Only makes a local object; the computer learns of the share when ShareNode's commit adds it,
  // and a name already in use shows up there. Unlike child and deleteChild, this needs the class
  // to be given, as an empty cls is refused.
  HRESULT createChild(const QString& cls, const QString& relativeName, std::unique_ptr<Node>& out) override {
    if (cls.compare(QLatin1String("FileShare"), Qt::CaseInsensitive) != 0) return E_ADS_BAD_PARAMETER;
    if (relativeName.isEmpty()) return E_FAIL;
    out = std::make_unique<ShareNode>(elements_ + QStringList{relativeName}, server_, true);
    return S_OK;
  }

  // Takes effect at once, with no commit to follow, and works by name, so no ShareNode is needed.
  HRESULT deleteChild(const QString& cls, const QString& relativeName) override {
    if (!cls.isEmpty() && cls.compare(QLatin1String("FileShare"), Qt::CaseInsensitive) != 0) return E_ADS_BAD_PARAMETER;
    return fromStatus(net::NetShareDel(server(), relativeName));
  }

  HRESULT sessions(std::vector<std::unique_ptr<Node>>& out) override {
    return guarded([&]() -> HRESULT {
      for (const ntstore::Session& s : ntstore::sessionsOf(server_)) {
        // Joins user and client into one name: user anna on client PC7 gives anna\PC7. It serves
        // as both the Name attribute and the last path element.
        const QString n = s.user + QLatin1Char('\\') + s.client;
        AttrMap v;
        v.set(QStringLiteral("Name"), {n});
        v.set(QStringLiteral("User"), {s.user});
        v.set(QStringLiteral("Computer"), {s.client});
        v.set(QStringLiteral("ConnectTime"), {qint32(s.seconds)});
        v.set(QStringLiteral("IdleTime"), {qint32(s.idleSeconds)});
        out.push_back(std::make_unique<RecordNode>(elements_ + QStringList{n}, QStringLiteral("Session"), server_, v, Kind::Session));
      }
      return S_OK;
    });
  }

  HRESULT resources(std::vector<std::unique_ptr<Node>>& out) override {
    return guarded([&]() -> HRESULT {
      for (const ntstore::OpenFile& f : ntstore::openFilesOf(server_)) {
        // The decimal file identifier, not the path, names the record; the path is only an
        // attribute.
        const QString n = QString::number(f.fileId);
        AttrMap v;
        v.set(QStringLiteral("Name"), {n});
        v.set(QStringLiteral("Path"), {f.path});
        v.set(QStringLiteral("User"), {f.user});
        v.set(QStringLiteral("LockCount"), {qint32(f.locks)});
        out.push_back(std::make_unique<RecordNode>(elements_ + QStringList{n}, QStringLiteral("Resource"), server_, v, Kind::Resource));
      }
      return S_OK;
    });
  }
};

// ---- print queues ----

class PrintQueueNode final : public PrintQueueOpsNode {
public:
  // printer is the queue's name in the store. It may differ from the last path element, which
  // keeps the caller's spelling when the node comes from bindServiceObject, so lookups use
  // printer_ and not the path.
  PrintQueueNode(QStringList elements, QString computer, QString printer)
      : PrintQueueOpsNode(std::move(elements), QStringLiteral("PrintQueue"), std::move(computer)), printer_(std::move(printer)) {}
  Kind kind() const override { return Kind::PrintQueue; }

  HRESULT load(const QStringList& names, AttrMap& out) override {
    return withPrinter([&](const ntstore::Printer& p) {
      AttrMap all;
      all.set(QStringLiteral("Name"), {name()});
      all.set(QStringLiteral("PrinterName"), {p.name});
      all.set(QStringLiteral("Model"), {p.driver});
      all.set(QStringLiteral("Location"), {p.location});
      all.set(QStringLiteral("Description"), {p.comment});
      all.set(QStringLiteral("Priority"), {qint32(p.priority)});
      all.set(QStringLiteral("PrintDevices"), {p.port});
      all.set(QStringLiteral("HostComputer"), {hostOf(elements_, 1)});
      all.set(QStringLiteral("Status"), {qint32(p.status)});
      all.set(QStringLiteral("JobCount"), {qint32(p.jobs)});
      all.set(QStringLiteral("Datatype"), {p.datatype});
      all.set(QStringLiteral("PrintProcessor"), {p.printProcessor});
      // Both times are minutes after midnight and wrap by day: 1500 gives 1500 % 1440 = 60, shown
      // as 01:00, and 1440 is shown as 00:00.
      all.set(QStringLiteral("StartTime"), {timeOfDay(p.startTime)});
      all.set(QStringLiteral("UntilTime"), {timeOfDay(p.untilTime)});
      std::move(all).select(names, out);
      return S_OK;
    });
  }

  // The settings are stored whole or not at all: a print processor the
  // computer does not have refuses them.
  HRESULT commit(const std::vector<Change>& changes) override {
    return withPrinter([&](const ntstore::Printer& stored) -> HRESULT {
      // Works on a copy, so each early return below leaves the stored printer untouched.
      ntstore::Printer p = stored;
      for (const Change& c : changes) {
        const QString n = c.name.toLower();
        if (n == QLatin1String("location")) p.location = textOf(c);
        else if (n == QLatin1String("description")) p.comment = textOf(c);
        else if (n == QLatin1String("model")) p.driver = textOf(c);
        else if (n == QLatin1String("datatype")) p.datatype = textOf(c);
        else if (n == QLatin1String("printprocessor")) p.printProcessor = textOf(c);
        else if (n == QLatin1String("starttime") || n == QLatin1String("untiltime")) {
          // A reference to the chosen field lets toMinutes write straight into the copy.
          qint64& minutes = n == QLatin1String("starttime") ? p.startTime : p.untilTime;
          if (const HRESULT hr = toMinutes(c, minutes); hr != S_OK) return hr;
        } else if (n == QLatin1String("priority")) {
          qint32 priority = 0;
          if (const HRESULT hr = toInt(c, priority); hr != S_OK) return hr;
          // 1 and 99 are accepted, 0 and 100 refused, and a refusal drops the other changes in the
          // list as well.
          if (priority < 1 || priority > 99) return E_ADS_BAD_PARAMETER;
          p.priority = priority;
        } else {
          return E_ADS_PROPERTY_NOT_SUPPORTED;
        }
      }
      // Checks the processor in the finished copy whether or not it was among the changes. A
      // commit that alters only the location is therefore refused too when the computer lacks the
      // stored processor.
      if (!ntstore::printProcessorsOf(server_).contains(p.printProcessor, Qt::CaseInsensitive))
        return HRESULT_FROM_WIN32(ERROR_UNKNOWN_PRINTPROCESSOR);
      ntstore::setPrinterFields(server_, p);
      return S_OK;
    });
  }

  // The jobs in the queue, each with its document, owner and progress.
  HRESULT jobs(std::vector<std::unique_ptr<Node>>& out) override {
    // Each job becomes a RecordNode below this queue, named by its job number. Progress is seen by
    // calling jobs again, since a record does not change after listing.
    return withPrinter([&](const ntstore::Printer& p) -> HRESULT {
      for (const ntstore::PrintJob& j : ntstore::printJobsOf(server_, p.name)) {
        const QString n = QString::number(j.jobId);
        AttrMap v;
        v.set(QStringLiteral("Name"), {n});
        v.set(QStringLiteral("Description"), {j.document});
        v.set(QStringLiteral("User"), {j.user});
        v.set(QStringLiteral("HostPrintQueue"), {winntPath(elements_)});
        v.set(QStringLiteral("Status"), {qint32(j.status)});
        // Capped at 2147483647 because the attribute is a 32-bit number: a size of 3221225472
        // would otherwise come out as -1073741824.
        v.set(QStringLiteral("Size"), {qint32(qMin<qint64>(j.size, std::numeric_limits<qint32>::max()))});
        v.set(QStringLiteral("TotalPages"), {qint32(j.pages)});
        v.set(QStringLiteral("Priority"), {qint32(j.priority)});
        // submitted counts seconds since the epoch, and the result is a UTC time, not the
        // computer's local one.
        v.set(QStringLiteral("TimeSubmitted"), {QDateTime::fromSecsSinceEpoch(j.submitted, QTimeZone::utc())});
        out.push_back(std::make_unique<RecordNode>(elements_ + QStringList{n}, QStringLiteral("PrintJob"), server_, v, Kind::Object));
      }
      return S_OK;
    });
  }

  HRESULT status(qint32& out) override {
    return withPrinter([&](const ntstore::Printer& p) {
      out = qint32(p.status);
      return S_OK;
    });
  }

  HRESULT operate(Operation op) override {
    return withPrinter([&](const ntstore::Printer& p) -> HRESULT {
      switch (op) {
        // Pause sets the lowest status bit and Continue clears it, leaving the other bits alone: 6
        // becomes 7 and then 6 again. Both start from the status withPrinter has just read.
        case Operation::Pause: ntstore::setPrinterStatus(server_, p.name, p.status | 1); return S_OK;
        case Operation::Continue: ntstore::setPrinterStatus(server_, p.name, p.status & ~qint64(1)); return S_OK;
        case Operation::Purge: ntstore::purgePrinter(server_, p.name); return S_OK;
        // Start and Stop end here; a queue knows only pause, continue and purge.
        default: return ERR_OBJECT_DOESNT_SUPPORT;
      }
    });
  }
  QString attributeOf(const QString& property) const override { return property; }

private:
  // Shared frame for the queue's methods. It first checks that the computer can be reached, then
  // looks the printer up afresh, so a queue removed since binding gives
  // ERROR_INVALID_PRINTER_NAME. The change is committed only when body returns exactly S_OK, so a
  // body must return another code for whatever should not be kept. The printer reference passed to
  // body is valid only while body runs.
  template <typename F>
  HRESULT withPrinter(F&& body) {
    world::Target t;
    if (const Status st = world::reach(server(), "winnt", t); st != NERR_Success) return fromStatus(st);
    return guarded([&]() -> HRESULT {
      // Opened before the lookup, so that reading the printer and writing it back fall within one
      // change.
      world::Change tx;
      const auto p = ntstore::printerNamed(server_, printer_);
      if (!p) return HRESULT_FROM_WIN32(ERROR_INVALID_PRINTER_NAME);
      const HRESULT hr = body(*p);
      if (hr == S_OK) tx.commit();
      return hr;
    });
  }
  QString printer_;
};

// No class means any class fits, so a bind without one tries each kind in turn.
bool wants(const QString& cls, const char* name) { return cls.isEmpty() || cls.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

}  // namespace

// Tries the kinds in a fixed order: file service, share, service, print queue. The first match
// wins, so without a class LanmanServer becomes the file service, while asking for class Service
// skips on to the service of that name. elements must not be empty, because last() needs an
// element.
HRESULT bindServiceObject(const QStringList& elements, const QString& computer, const QString& cls, std::unique_ptr<Node>& out) {
  const QString name = elements.last();
  if (wants(cls, "FileService") && name.compare(QLatin1String(kFileService), Qt::CaseInsensitive) == 0) {
    QStringList e = elements;
    e.last() = QLatin1String(kFileService);
    out = std::make_unique<LanmanServerNode>(e, computer);
    return S_OK;
  }
  // A share below the file service: ".../LanmanServer/SHARE".
  if (elements.size() >= 2 && elements[elements.size() - 2].compare(QLatin1String(kFileService), Qt::CaseInsensitive) == 0 &&
      wants(cls, "FileShare")) {
    net::ShareInfo2 info;
    // Once the parent is the file service, a failure here is final: the error is returned and the
    // name is not tried as a service or queue.
    if (const Status st = net::NetShareGetInfo(QStringLiteral("\\\\") + computer, name, info); st != NERR_Success) return fromStatus(st);
    QStringList e = elements;
    e.last() = info.name;
    out = std::make_unique<ShareNode>(e, computer);
    return S_OK;
  }
  if (wants(cls, "Service")) {
    scm::ScManager manager;
    scm::ScService service;
    // Here a failure only means no match, so the search goes on to print queues. The handles serve
    // just to show that the service exists and are not passed on; ServiceNode opens its own for
    // each call.
    if (scm::OpenSCManager(QStringLiteral("\\\\") + computer, QString(), scm::SC_MANAGER_CONNECT, manager) == NERR_Success &&
        scm::OpenService(manager, name, scm::SERVICE_QUERY_STATUS, service) == NERR_Success) {
      out = std::make_unique<ServiceNode>(elements, computer);
      return S_OK;
    }
  }
  if (wants(cls, "PrintQueue")) {
    if (const auto p = ntstore::printerNamed(computer, name)) {
      // elements stays as the caller wrote it, and the store's own spelling is handed over
      // separately for later lookups.
      out = std::make_unique<PrintQueueNode>(elements, computer, p->name);
      return S_OK;
    }
  }
  // S_FALSE counts as success for SUCCEEDED, so callers have to compare with it, or look at out,
  // to see that nothing was bound.
  return S_FALSE;
}

// Appends to out in the order services, file service, print queues. An error returns at once and
// nodes added before it stay in out, so a caller must go by the result and not by whether out is
// empty.
HRESULT computerServices(const QStringList& computerElements, const QString& computer, const QStringList& classes,
                         std::vector<std::unique_ptr<Node>>& out) {
  const auto want = [&](const char* c) { return classes.isEmpty() || classes.contains(QLatin1String(c), Qt::CaseInsensitive); };
  if (want("Service")) {
    scm::ScManager manager;
    if (const Status st = scm::OpenSCManager(QStringLiteral("\\\\") + computer, QString(), scm::SC_MANAGER_ENUMERATE_SERVICE, manager);
        st != NERR_Success)
      return fromStatus(st);
    // Declared outside the loop because it carries the position from one call to the next.
    // ERROR_MORE_DATA means the batch is good but incomplete, so its services are added before the
    // next round; NERR_Success marks the last batch.
    quint32 resume = 0;
    for (;;) {
      std::vector<scm::EnumServiceStatus> batch;
      quint32 needed = 0;
      const Status st = scm::EnumServicesStatus(manager, scm::SERVICE_WIN32, scm::SERVICE_STATE_ALL, 65536, batch, needed, resume);
      if (st != NERR_Success && st != ERROR_MORE_DATA) return fromStatus(st);
      for (const scm::EnumServiceStatus& s : batch)
        out.push_back(std::make_unique<ServiceNode>(computerElements + QStringList{s.serviceName}, computer));
      if (st == NERR_Success) break;
    }
  }
  // Added without asking the computer, since the node needs only the path and the computer's name.
  if (want("FileService")) out.push_back(std::make_unique<LanmanServerNode>(computerElements + QStringList{QLatin1String(kFileService)}, computer));
  if (want("PrintQueue")) {
    return guarded([&]() -> HRESULT {
      for (const ntstore::Printer& p : ntstore::printersOf(computer))
        out.push_back(std::make_unique<PrintQueueNode>(computerElements + QStringList{p.name}, computer, p.name));
      return S_OK;
    });
  }
  return S_OK;
}

}  // namespace platform::adsi
