#pragma once

#include <filesystem>
#include <string>

namespace engine {
class MainLoop;
}

namespace app {

// The picture of the game's first track: start-up runs as usual to the first reset, generation
// lays the start of the track, and the main camera stands where the race camera starts, under the
// location's fog, colours and background. The run plays on a scratch save folder, so the picture
// always shows level 1 from a fresh save and saved progress is never touched.
class TrackScreenshot {
  public:
    // Points the save folders at a scratch folder. Make it before start-up loads anything.
    TrackScreenshot();
    // Removes the scratch folder.
    ~TrackScreenshot();
    TrackScreenshot(const TrackScreenshot&) = delete;
    TrackScreenshot& operator=(const TrackScreenshot&) = delete;

    // Frames after the first reset before the picture, so laying and the phase change settle.
    static constexpr int settleFrames = 5;
    // Start-up that has not reset the game within this many frames has failed.
    static constexpr int maxStartupFrames = 5000;

    // Runs the loop to the first reset, places the camera and writes one frame as PNG; false
    // (logged) when start-up never reset the game, without GL, or when the file cannot be written.
    bool Take(engine::MainLoop& loop, const std::string& path);

  private:
    std::filesystem::path saveFolder_;
};

}  // namespace app
