#pragma once

namespace BrumelGameEngine {

// A game's own persistent data, attached to the PersistentDatasManager, which then resets,
// loads, saves and deletes it together with the settings record. A plain class, not a
// behaviour; every operation runs on the main thread.
class cUserDatasManager {
public:
    virtual ~cUserDatasManager() = default;

    // Back to the state of a new profile.
    virtual void ResetSaveData() = 0;
    // Writes the profile's data at once.
    virtual void Save(int _profil) = 0;
    // Reads the profile's data if the game has any stored; returns true.
    virtual bool Load(int _profil) = 0;
    // Removes the profile's stored data.
    virtual void Delete(int _profil) = 0;
    // Called every frame with the frame time, in seconds.
    virtual void Update(float _delta) = 0;
    // Shows the data for debugging, where the game supports it.
    virtual void Display() = 0;
};

}  // namespace BrumelGameEngine
