// The byte form of GBK (code page 936) as Quenlay holds it: ASCII is one
// byte below 0x80; every other character is a lead byte and a trail byte.
// The core's text rules, its converter and the table generator all take the
// ranges from here.
#pragma once

namespace quenlay {

// A byte that starts a two-byte character.
constexpr bool IsGbkLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// A byte that can end a two-byte character.
constexpr bool IsGbkTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

}  // namespace quenlay
