/*
 * Keeps raw image pointers in a vector and deletes those still listed when the set is destroyed.
 * Adding goes through the same search as the lookups, which keeps each pointer unique.
 */
#include "framework/media/ImageSet.h"

#include <algorithm>

#include "framework/media/Image.h"

ImageSet::ImageSet() : Debug("Image Set") {}

ImageSet::~ImageSet()
{
    for (Image* image : _images) {
        delete image;
    }
    _images.clear();
}

void ImageSet::AddImage(Image* image)
{
    if (image && !HasImage(image)) {
        _images.push_back(image);
    }
}

bool ImageSet::HasImage(Image* image) const { return FindImage(image) >= 0; }

// Compares pointers, not pictures, and gives -1 when there is no match. An index holds only until
// RemoveImage closes the gap before it.
int ImageSet::FindImage(Image* image) const
{
    auto it = std::find(_images.begin(), _images.end(), image);
    return it == _images.end() ? -1 : static_cast<int>(it - _images.begin());
}

void ImageSet::RemoveImage(Image* image)
{
    auto it = std::find(_images.begin(), _images.end(), image);
    if (it != _images.end()) {
        _images.erase(it);
    }
}

Image* ImageSet::GetImage(int index) const
{
    if (index < 0 || index >= ImageCount()) {
        return nullptr;
    }
    return _images[static_cast<size_t>(index)];
}

int ImageSet::ImageCount() const { return static_cast<int>(_images.size()); }
