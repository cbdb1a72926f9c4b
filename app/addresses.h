// Quorvane's website and support addresses, which the Internet items and the About window name
// and open.
#pragma once

inline constexpr char kWebsiteDomain[] = "www.quorvane.example";
inline constexpr char kWebsiteHomePage[] = "http://www.quorvane.example/";
inline constexpr char kSupportMail[] = "support@quorvane.example";
