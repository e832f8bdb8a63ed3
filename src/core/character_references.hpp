// SPDX-License-Identifier: GPL-3.0-or-later
// Character references in an HTML attribute text: decoded into Windows-1252 bytes, and written.
#pragma once

#include <string>
#include <string_view>

namespace quillet {

// Decodes the references a browser decodes in an attribute value, byte text in, byte text out:
// - named: &amp; &lt; &gt; &quot; &apos; and the HTML 4 names of the Windows-1252 characters
//   (&eacute;, &euro;, &nbsp;, ...), the ";" required, letter case counting;
// - numeric: &#N and &#xH (x in either case), the ";" optional. As in a browser, 128..159 are the
//   Windows-1252 bytes of that value; 0, a surrogate or a value past U+10FFFF is U+FFFD.
// A character outside Windows-1252 becomes "?". Anything else, an unknown name among it, stays
// as it stands.
std::string DecodeCharacterReferences(std::string_view text);

// The text with "&", "<", ">" and '"' written as references, for an HTML or XML attribute value
// or element text.
std::string EscapeMarkup(std::string_view text);

}  // namespace quillet
