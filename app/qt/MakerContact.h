#pragma once

// The maker's addresses, kept in one place.
namespace MakerContact {
inline constexpr const char *SupportEmail = "support@kavrintel.example";
inline constexpr const char *HomePage = "https://www.kavrintel.example/valdremo/";
} // namespace MakerContact
