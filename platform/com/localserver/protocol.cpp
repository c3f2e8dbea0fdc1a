#include "platform/com/localserver/protocol_p.h"

#include "platform/com/localserver/wire_p.h"

#include <QBuffer>
#include <QDataStream>

namespace platform::com::protocol {

namespace {

constexpr QDataStream::Version kVersion = QDataStream::Qt_6_4;

template <typename Fill>
QByteArray build(Fill fill) {
  QByteArray data;
  QDataStream out(&data, QIODevice::WriteOnly);
  out.setVersion(kVersion);
  if (!fill(out) || out.status() != QDataStream::Ok) return {};
  return data;
}

template <typename Parse>
bool parse(const QByteArray& data, Parse parseFields) {
  QDataStream in(data);
  in.setVersion(kVersion);
  return parseFields(in) && in.status() == QDataStream::Ok && in.atEnd();
}

}  // namespace

QByteArray encode(const Request& r) {
  return build([&](QDataStream& out) {
    out << quint8(r.op) << r.clsid << r.member.name << r.member.byDispid << r.member.dispid;
    return wire::writeList(out, r.args);
  });
}

QByteArray encode(const Reply& r) {
  return build([&](QDataStream& out) {
    out << r.number << r.source << r.description;
    return wire::write(out, r.result) && wire::writeList(out, r.args);
  });
}

bool decode(const QByteArray& data, Request& r) {
  return parse(data, [&](QDataStream& in) {
    quint8 op = 0;
    in >> op >> r.clsid >> r.member.name >> r.member.byDispid >> r.member.dispid;
    if (op > quint8(Op::CallSequence)) return false;
    r.op = Op(op);
    return wire::readList(in, r.args);
  });
}

bool decode(const QByteArray& data, Reply& r) {
  return parse(data, [&](QDataStream& in) {
    in >> r.number >> r.source >> r.description;
    return wire::read(in, r.result) && wire::readList(in, r.args);
  });
}

}  // namespace platform::com::protocol
