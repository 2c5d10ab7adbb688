/*
 * Counts and orders the draws of a frame, and stands in for a GPU by bookkeeping alone. Execute
 * and WarmUp both walk the frame through TouchAll, which gives a mesh or texture its slot number
 * at first sight and counts an upload when its version has moved. Slot and uploaded version are
 * kept on the resource itself, so a frame run after its warm-up counts no upload for unchanged
 * resources.
 */
#include "engine/render/RenderBackend.h"

#include <algorithm>

namespace wh {

int FrameList::DrawCalls() const {
    int n = postActive ? 1 : 0;
    for (size_t i = 0; i < cameraCount; ++i)
        n += int(cameras[i].opaque.size() + cameras[i].transparent.size());
    if (ui) n += int(ui->Batches().size());
    return n;
}

// Every rule ends on the renderers' sequence numbers, which are unique: the order is total, so
// an unstable sort gives the stable result, and std::sort needs no buffer (stable_sort takes
// one from the heap on every call).
void SortPass(CameraPass& p) {
    std::sort(p.opaque.begin(), p.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.material->Shader() != b.material->Shader())
            return a.material->Shader() < b.material->Shader();
        // Comparing addresses only brings equal materials together; the order between different
        // ones carries no meaning and may change from run to run.
        if (a.material != b.material) return a.material < b.material;
        return a.seq < b.seq;
    });
    std::sort(p.transparent.begin(), p.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        // The sorting order outranks distance: a near item of order 0 is drawn before a far one of
        // order 1.
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.seq < b.seq;
    });
}

void NullBackend::Touch(const Texture* t) {
    auto* tex = const_cast<Texture*>(t);
    if (!tex) return;
    if (!tex->gpuId) tex->gpuId = nextTexture_++;
    if (tex->gpuVersion != tex->Version()) {
        tex->gpuVersion = tex->Version();
        ++stats_.textureUploads;
        // The rectangle has to be read before ClearDirty below. A changed texture without pixels
        // still counts as an upload but adds no texels.
        const PixelRect& r = tex->DirtyRect();
        if (!r.Empty() && tex->HasPixels()) stats_.texelUploads += int64_t(r.w) * r.h;
        tex->ClearDirty();
    }
}

void NullBackend::Touch(const Mesh* m) {
    auto* mesh = const_cast<Mesh*>(m);
    if (!mesh->gpuId) mesh->gpuId = nextMesh_++;
    if (mesh->gpuVersion != mesh->Version()) {
        mesh->gpuVersion = mesh->Version();
        ++stats_.meshUploads;
    }
}

void NullBackend::Execute(const FrameList& f, const RenderTarget& target) {
    // Slot numbers are not reused after a release: both counters only go up.
    GpuReleaseQueue::Take(0);
    GpuReleaseQueue::Take(1);
    last_ = target;
    stats_.drawCalls = f.DrawCalls();
    stats_.cameraPasses = int(f.cameraCount);
    stats_.batches2D = f.ui ? int(f.ui->Batches().size()) : 0;
    ++stats_.frames;
    TouchAll(f);
}

void NullBackend::TouchAll(const FrameList& f) {
    for (size_t i = 0; i < f.cameraCount; ++i)
        for (auto* list : {&f.cameras[i].opaque, &f.cameras[i].transparent})
            for (const DrawItem& d : *list) {
                // An item must have its mesh and material set, as both are dereferenced unchecked;
                // a null texture is skipped.
                Touch(d.mesh);
                for (auto& t : d.material->Textures()) Touch(t.texture.get());
            }
    if (f.ui)
        for (auto& b : f.ui->Batches())
            for (int i = 0; i < b.textureCount; ++i) Touch(b.textures[i]);
}

void NullBackend::WarmUp(const FrameList& f, const RenderTarget&) {
    // Upload counts grow here too, while the last target, the frame count and the draw counts stay
    // as Execute left them.
    ++stats_.warmUps;
    TouchAll(f);
}

bool NullBackend::ReadPixels(std::vector<uint8_t>&, int&, int&, std::string& error) {
    error = "the null renderer draws no pixels (use --screenshot or --render gl)";
    return false;
}

}  // namespace wh
