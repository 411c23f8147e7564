#pragma once

class ApplicationController;
class World;

/** A child of the application controller. Children are initialized and shut down once, and
    activated and deactivated around every project replacement; deactivate() may come before any
    activate().
*/
class BaseController
{
public:
    explicit BaseController (ApplicationController& owner);
    virtual ~BaseController();

    virtual void initialize();
    virtual void activate();
    virtual void deactivate();
    virtual void shutdown();

    ApplicationController& getOwner() const noexcept { return owner; }
    World& getWorld() const;

private:
    ApplicationController& owner;
};
