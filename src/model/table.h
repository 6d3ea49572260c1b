// Fixed-size tables indexed the way the case is described: every index runs
// from 0 to its highest value, and the screens use 1-based rows, periods,
// owners and lines. An index out of range throws, so a wrong row fails loudly
// in tests instead of writing over a neighbouring table.
#ifndef HALVERO_MODEL_TABLE_H_
#define HALVERO_MODEL_TABLE_H_

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

namespace halvero {

template <typename T, int... Max>
class Table {
 public:
  static constexpr std::size_t kSize =
      (static_cast<std::size_t>(Max + 1) * ...);

  template <typename... I>
  T& operator()(I... index) {
    return data_[Offset(index...)];
  }
  template <typename... I>
  const T& operator()(I... index) const {
    return data_[Offset(index...)];
  }

  void Fill(const T& value) { data_.fill(value); }
  bool operator==(const Table&) const = default;

 private:
  template <typename... I>
  static std::size_t Offset(I... index) {
    static_assert(sizeof...(I) == sizeof...(Max), "wrong number of indices");
    constexpr int kMax[] = {Max...};
    const int idx[] = {static_cast<int>(index)...};
    std::size_t offset = 0;
    for (std::size_t k = 0; k < sizeof...(Max); ++k) {
      if (idx[k] < 0 || idx[k] > kMax[k]) {
        throw std::out_of_range("table index " + std::to_string(idx[k]) +
                                " outside 0-" + std::to_string(kMax[k]));
      }
      offset = offset * static_cast<std::size_t>(kMax[k] + 1) +
               static_cast<std::size_t>(idx[k]);
    }
    return offset;
  }

  std::array<T, kSize> data_{};
};

}  // namespace halvero

#endif  // HALVERO_MODEL_TABLE_H_
