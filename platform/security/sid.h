// Security identifiers: an identifier authority and up to 15 sub-authorities,
// with the "S-1-<authority>-<sub>-<sub>..." text form.
#pragma once

#include "platform/export.h"
#include "platform/security/sidtext.h"

#include <QString>

#include <array>
#include <optional>

namespace platform::security {

// Identifier authorities the platform defines.
inline constexpr quint64 SECURITY_NULL_SID_AUTHORITY = 0;
inline constexpr quint64 SECURITY_WORLD_SID_AUTHORITY = 1;
inline constexpr quint64 SECURITY_LOCAL_SID_AUTHORITY = 2;
inline constexpr quint64 SECURITY_CREATOR_SID_AUTHORITY = 3;
inline constexpr quint64 SECURITY_NON_UNIQUE_AUTHORITY = 4;
inline constexpr quint64 SECURITY_NT_AUTHORITY = 5;
inline constexpr quint64 SECURITY_MANDATORY_LABEL_AUTHORITY = 16;

class CORVANA_PLATFORM_EXPORT Sid {
public:
  // The empty identifier: not valid, formats as empty text.
  Sid() = default;
  // An identifier of the authority (48 bits) and the given sub-authorities.
  // More than 15 sub-authorities or an authority above 48 bits gives the empty identifier.
  Sid(quint64 authority, std::initializer_list<quint32> subAuthorities);

  // Parses "S-1-5-21-1-2-3-500" (the "S" in either case; the authority in
  // decimal, or in hexadecimal as "0x..." as the platform writes authorities
  // of 2^32 and above). Anything else answers nothing.
  static std::optional<Sid> parse(const QString& text);

  bool isValid() const { return valid_; }
  quint64 authority() const { return authority_; }
  int subAuthorityCount() const { return count_; }
  quint32 subAuthority(int i) const { return subs_[size_t(i)]; }
  // The last sub-authority (the relative identifier), 0 when there is none.
  quint32 rid() const { return count_ ? subs_[size_t(count_ - 1)] : 0; }

  // This identifier with one more sub-authority; the empty identifier when full.
  Sid withRid(quint32 rid) const;
  // This identifier without its last sub-authority (the domain of an account).
  Sid domainPart() const;

  // The text form; empty text for the empty identifier.
  QString toString() const;

  bool operator==(const Sid& other) const;

private:
  bool valid_ = false;
  quint64 authority_ = 0;
  int count_ = 0;
  std::array<quint32, kMaxSubAuthorities> subs_{};
};

}  // namespace platform::security
