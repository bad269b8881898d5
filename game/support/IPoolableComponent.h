#pragma once
// Implemented by a component of a pooled object, so the pool can tell it when it is handed out or
// taken back, and so it can ask to go back.
class IPoolableComponent {
public:
    virtual void Despawned() = 0;  // the object goes back to the pool
    virtual void Spawned() = 0;    // the object has been handed out
    virtual void SetDisable() = 0; // the object asks to go back to the pool

protected:
    ~IPoolableComponent() = default;
};
