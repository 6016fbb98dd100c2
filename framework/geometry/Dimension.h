/*
 * Holds a width and height as plain public ints, with no limit on their values: zero and negative
 * sizes are stored as given and count as empty.
 */
#pragma once

#include "framework/Export.h"

// An integer width and height.
class FRAMEWORK_API Dimension {
public:
    // The answers of Shape.
    enum DimensionShape { Empty = 0, Wide = 1, Tall = 2, Square = 3 };

    Dimension() : Dimension(0, 0) {}
    Dimension(int w, int h) : w(w), h(h) {}
    Dimension(const Dimension& other) = default;
    virtual ~Dimension();

    bool IsEmpty() const { return w <= 0 || h <= 0; }
    int Shape() const;

    // The setters return this object so that calls can be chained.
    Dimension& Set(int newW, int newH);
    Dimension& Copy(const Dimension& other);
    Dimension& operator=(const Dimension& other);

    bool operator==(const Dimension& other) const;
    bool operator!=(const Dimension& other) const { return !(*this == other); }

    int w;
    int h;
};
