// Rows of the table tests: a row's Name is its test's name and what a failure prints.
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

// In the unnamed namespace, where every test file declares its rows, so that
// argument-dependent lookup finds the printer for them.
namespace {

template <typename TRow>
concept TNamedRow = std::convertible_to<decltype(TRow::Name), std::string>;

template <TNamedRow TRow>
std::ostream& operator<<(std::ostream& out, const TRow& row)
{
    return out << row.Name;
}

struct TRowName {
    template <TNamedRow TRow>
    std::string operator()(const testing::TestParamInfo<TRow>& info) const
    {
        return info.param.Name;
    }
};

} // namespace
