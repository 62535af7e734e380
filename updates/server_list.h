#pragma once
// The update server's list texts: the package catalogues and the download
// lists. Records are cut at "@" and fields at "|"; CR LF pairs may stand
// anywhere and mean nothing. The text is GBK, where "@" and "|" also occur as
// second bytes of double-byte characters, so the text is converted to UTF-8
// character by character first, and cut only afterwards.
#include <string>
#include <string_view>
#include <vector>

namespace brisklet {

// The fields of one record, in UTF-8.
using ServerRecord = std::vector<std::string>;

// The records of a list text (its bytes up to the first zero byte). Empty
// records (two "@" in a row, a final "@") are left out.
std::vector<ServerRecord> parse_server_list(std::string_view bytes);

// Field `n` (from 1), or "" when the record has fewer fields.
std::string field(const ServerRecord& record, size_t n);

// Fields 1 to `n`, "" for those the record lacks: the cells of a list row.
std::vector<std::string> leading_fields(const ServerRecord& record, size_t n);

}  // namespace brisklet
