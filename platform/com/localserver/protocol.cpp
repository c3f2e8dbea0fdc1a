/*
 * Turns requests and replies into bytes and back with the wire reader and writer. Fields carry no
 * names, so each decode must read them in exactly the order its encode writes them.
 */
#include "platform/com/localserver/protocol_p.h"

#include "platform/com/localserver/wire_p.h"

namespace platform::com::protocol {

namespace {

template <typename Fill>
QByteArray build(Fill fill) {
  QByteArray data;
  wire::Writer out(data);
  // Bytes already written are dropped when a value cannot be encoded, so callers see either a
  // whole message or an empty one.
  if (!fill(out)) return {};
  return data;
}

template <typename Parse>
bool parse(const QByteArray& data, Parse parseFields) {
  wire::Reader in(data);
  // Leftover bytes after the last field make the message invalid.
  return parseFields(in) && in.atEnd();
}

}  // namespace

QByteArray encode(const Request& r) {
  return build([&](wire::Writer& out) {
    out.u8(quint8(r.op));
    out.text(r.clsid);
    out.text(r.member.name);
    out.u8(r.member.byDispid ? 1 : 0);
    out.i32(r.member.dispid);
    return wire::writeList(out, r.args);
  });
}

QByteArray encode(const Reply& r) {
  return build([&](wire::Writer& out) {
    out.i32(r.number);
    out.text(r.source);
    out.text(r.description);
    return wire::write(out, r.result) && wire::writeList(out, r.args);
  });
}

bool decode(const QByteArray& data, Request& r) {
  return parse(data, [&](wire::Reader& in) {
    quint8 op = 0, byDispid = 0;
    if (!in.u8(op) || !in.text(r.clsid) || !in.text(r.member.name) || !in.u8(byDispid) || !in.i32(r.member.dispid)) return false;
    // CallSequence is the last operation, number 6, so a 7 is refused before the cast. An
    // operation added after it must move this bound.
    if (op > quint8(Op::CallSequence)) return false;
    r.op = Op(op);
    r.member.byDispid = byDispid != 0;
    return wire::readList(in, r.args);
  });
}

bool decode(const QByteArray& data, Reply& r) {
  return parse(data, [&](wire::Reader& in) {
    return in.i32(r.number) && in.text(r.source) && in.text(r.description) && wire::read(in, r.result) && wire::readList(in, r.args);
  });
}

}  // namespace platform::com::protocol
