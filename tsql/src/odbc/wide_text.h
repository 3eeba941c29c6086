#pragma once
// UTF-8, the layer's text, and UTF-16, the text of ODBC's wide calls (SQLWCHAR is two bytes
// under unixODBC): every text crosses to and from the driver as UTF-16, so that the server's
// characters arrive whole whatever the machine's locale and the driver's narrow character set.
#include <sql.h>
#include <sqlext.h>

#include <string>
#include <string_view>

namespace tsql::odbc {

using WideText = std::basic_string<SQLWCHAR>;

// A byte that starts no UTF-8 sequence stands for itself (as the layer reads UTF-8).
WideText toWide(std::string_view utf8);
// A lone surrogate becomes U+FFFD.
std::string toUtf8(const SQLWCHAR* text, size_t length);
inline std::string toUtf8(const WideText& text) { return toUtf8(text.data(), text.size()); }

}  // namespace tsql::odbc
