#pragma once

#include <vector>

#include "framework/runtime/Debug.h"
#include "framework/Export.h"

class Image;

// An owning list of images in insertion order; an image is listed at most once.
class FRAMEWORK_API ImageSet : public Debug {
public:
    ImageSet();
    ~ImageSet() override;

    ImageSet(const ImageSet&) = delete;
    ImageSet& operator=(const ImageSet&) = delete;

    // An image already listed (or null) is not added again, so it is never deleted twice.
    void AddImage(Image* image);
    bool HasImage(Image* image) const;
    int FindImage(Image* image) const;
    // Takes the image out of the list without deleting it.
    void RemoveImage(Image* image);
    // Null for an index outside the list.
    Image* GetImage(int index) const;
    int ImageCount() const;

private:
    std::vector<Image*> _images;
};
