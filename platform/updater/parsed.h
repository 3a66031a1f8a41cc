#pragma once
// A parsed value or the reason it could not be had. Standard library only, so that the
// parsers build alone in the fuzz targets.

#include <optional>
#include <string>
#include <utility>

namespace norvik::updater {

template<class T>
class Parsed
{
public:
    Parsed() = default; // neither: for containers that make a value before filling it
    static Parsed ok(T value)
    {
        Parsed p;
        p.m_value = std::move(value);
        return p;
    }
    static Parsed failure(std::string why)
    {
        Parsed p;
        p.m_error = std::move(why);
        return p;
    }

    [[nodiscard]] explicit operator bool() const { return m_value.has_value(); }
    [[nodiscard]] const T &value() const & { return *m_value; }
    [[nodiscard]] T &&value() && { return std::move(*m_value); }
    [[nodiscard]] const std::string &error() const { return m_error; }

private:
    std::optional<T> m_value;
    std::string m_error;
};

} // namespace norvik::updater
