/*
 * Creates the field's emitters, balls, score pops and signs, and adds them to the layer it is
 * given. The unique_ptr members keep ownership while the layer receives raw pointers, so this
 * struct has to outlive the layer's use of them. The three build methods run as separate passes
 * because the order in which children are added decides what is drawn over what, and the overlay
 * puts its own pieces in between. Most pieces start hidden or parked away from play, and the steps
 * in InGame bring them in later. Fonts come last, through setFonts, which needs the pops to exist
 * already.
 */
#include "game/screens/play/FieldObjects.h"

#include "game/Assets.h"
#include "game/AssetsParticles.h"
#include "game/levels/LevelDefinition.h"
#include "game/screens/Build.h"
#include "game/screens/ScreenSupport.h"

namespace orv {

namespace {

// A configuration that yields no system leaves the member null, which is why the steps that walk
// the trails test each pointer. The default position suits the trails and bursts, whose callers
// pass none, and only the edge emitters give their own.
std::unique_ptr<eng::ParticleSystem> emitter(const std::string& config, double x = -563, double y = 240) {
    auto e = AssetsParticles::makeSystem(config);
    if (!e) return nullptr;
    e->setPosition(x, y);
    e->setTouchable(false);
    return e;
}

}  // namespace

void FieldObjects::buildEdges(eng::Sprite& layer, const eng::DisplayObject* top, const eng::DisplayObject* bottom,
                              const eng::DisplayObject* left, const eng::DisplayObject* right) {
    // The bottom emitter takes its x from the top bar, and the right one takes its y from the left
    // bar. With all four bars null, the emitters land at (400, 484.05), (-1, 413) and (796, 413).
    const double topX = top ? top->x() : 0;
    const double bottomY = bottom ? bottom->y() : 474.05;
    const double leftX = left ? left->x() : 0;
    const double leftY = left ? left->y() : 63;
    const double rightX = right ? right->x() : 801;
    bottomparticle = emitter("bottomparticleXML", topX + 400, bottomY + 10);
    leftparticle = emitter("sideparticleXML", leftX - 1, leftY + 350);
    rightparticle = emitter("sideparticleXML", rightX - 5, leftY + 350);
    for (auto* e : {bottomparticle.get(), leftparticle.get(), rightparticle.get()}) layer.addChild(e);
}

void FieldObjects::buildBallsAndTrails(eng::Sprite& layer) {
    // trails
    Bluetrail = emitter("bluetrailXML");
    Greentrail = emitter("greentrailXML");
    Yellowtrail = emitter("yellowtrailXML");
    Purpletrail = emitter("purpletrailXML");
    Redtrail = emitter("redtrailXML");
    Diamondtrail = emitter("diamondtrailXML");
    Silvertrail = emitter("silvertrailXML");
    Fireball = emitter("fireballXML");
    littleBluetrail = emitter("smallbluetrailXML");
    littleGreentrail = emitter("smallgreentrailXML");
    littleYellowtrail = emitter("smallyellowtrailXML");
    littlePurpletrail = emitter("smallpurpletrailXML");
    Deathtrail = emitter("deathtrailXML");
    // The three skull trails share one configuration but are separate systems, because placeTrails
    // moves each emitter to its own skull ball.
    Deathtrail1 = emitter("deathtrailXML");
    Deathtrail2 = emitter("deathtrailXML");
    greyhit = emitter("GreyHitXML");
    // Stacking follows this list and not the order of creation above. The trails are added before
    // the bursts, pops and balls, so the balls are drawn over their own trails.
    for (auto* e : {Bluetrail.get(), Yellowtrail.get(), Greentrail.get(), Purpletrail.get(), Diamondtrail.get(),
                    littleBluetrail.get(), littleYellowtrail.get(), littleGreentrail.get(), littlePurpletrail.get(),
                    Redtrail.get(), Silvertrail.get(), Deathtrail.get(), Deathtrail1.get(), Deathtrail2.get(),
                    greyhit.get(), Fireball.get()})
        layer.addChild(e);

    // bursts
    blueexplosion = emitter("BlueExplosionXML");
    // Separate systems for one colour let up to three bursts of it play at different places at the
    // same time.
    blueexplosion1 = emitter("BlueExplosionXML");
    blueexplosion2 = emitter("BlueExplosionXML");
    greenexplosion = emitter("GreenExplosionXML");
    greenexplosion1 = emitter("GreenExplosionXML");
    greenexplosion2 = emitter("GreenExplosionXML");
    yellowexplosion = emitter("YellowExplosionXML");
    yellowexplosion1 = emitter("YellowExplosionXML");
    yellowexplosion2 = emitter("YellowExplosionXML");
    purpleexplosion = emitter("PurpleExplosionXML");
    purpleexplosion1 = emitter("PurpleExplosionXML");
    purpleexplosion2 = emitter("PurpleExplosionXML");
    diamondexplosion = emitter("DiamondExplosionXML");
    diamondexplosion1 = emitter("DiamondExplosionXML");
    diamondexplosion2 = emitter("DiamondExplosionXML");
    blackexplosion = emitter("BlackExplosionXML");
    blackexplosion1 = emitter("BlackExplosionXML");
    blackexplosion2 = emitter("BlackExplosionXML");
    redexplosion = emitter("RedExplosionXML");
    multiballexplosion = emitter("multiballExplosionXML");
    blueballexplosion = emitter("blueballexplosionXML");
    greenballexplosion = emitter("greenballexplosionXML");
    yellowballexplosion = emitter("yellowballexplosionXML");
    purpleballexplosion = emitter("purpleballexplosionXML");
    redballexplosion = emitter("redballexplosionXML");
    for (auto* e :
         {blueexplosion.get(),      blueexplosion1.get(),     blueexplosion2.get(),      greenexplosion.get(),
          multiballexplosion.get(), greenexplosion1.get(),    greenexplosion2.get(),     redexplosion.get(),
          yellowexplosion.get(),    yellowexplosion1.get(),   yellowexplosion2.get(),    purpleexplosion.get(),
          purpleexplosion1.get(),   purpleexplosion2.get(),   diamondexplosion.get(),    diamondexplosion1.get(),
          diamondexplosion2.get(),  blackexplosion.get(),     blackexplosion1.get(),     blackexplosion2.get(),
          blueballexplosion.get(),  greenballexplosion.get(), yellowballexplosion.get(), purpleballexplosion.get(),
          redballexplosion.get()})
        layer.addChild(e);

    // score pops
    for (auto* pop : {&greenx5, &onegreenx5, &twogreenx5})
        *pop = build::text(
            {.text = "+5", .box = {60.45, 50.6}, .fontSize = 15, .at = {-100, -100}, .colour = 0xFF9900, .alpha = 0});
    // pops() reads the members filled by the loop above, so it can only be used once they are set.
    // The pops begin at alpha 0 and outside the field.
    for (auto* t : pops()) layer.addChild(t);

    // balls
    ball_mc = std::make_unique<eng::MovieClip>(ingame::textureFamily("ball-"));
    // The ball starts small, transparent and at home. launchBall later grows it from 13.7 to 18.7
    // and raises its alpha in the same tween.
    ball_mc->setWidth(kBallRestSize);
    ball_mc->setHeight(kBallRestSize);
    ball_mc->setPosition(kBallHome.x, kBallHome.y);
    ball_mc->setAlpha(0);
    ball_mc->setCurrentFrame(0);
    ball_mc->setTouchable(false);
    layer.addChild(ball_mc.get());
    // The Multi Ball pictures are 15.7 wide, between the main ball's two sizes, and wait at (-600,
    // -600) until they are placed.
    blueball = build::picture({.name = "ball-blue", .at = {-600, -600}, .size = {15.7, 15.7}, .touchable = false});
    greenball = build::picture({.name = "ball-green", .at = {-600, -600}, .size = {15.7, 15.7}, .touchable = false});
    yellowball = build::picture({.name = "ball-yellow", .at = {-600, -600}, .size = {15.7, 15.7}, .touchable = false});
    purpleball = build::picture({.name = "ball-purple", .at = {-600, -600}, .size = {15.7, 15.7}, .touchable = false});
    // The skull balls share the main ball's home height but take its x with the sign reversed,
    // which keeps them apart from it. placeSkullBall sets a new position before its glide.
    for (auto* skull : {&deathball, &deathball1, &deathball2})
        *skull = build::picture({.name = "death-ball",
                                 .at = {-kBallHome.x, kBallHome.y},
                                 .size = {kBallRestSize, kBallRestSize},
                                 .touchable = false});
    for (auto* b : {blueball.get(), greenball.get(), yellowball.get(), purpleball.get(), deathball.get(),
                    deathball1.get(), deathball2.get()})
        layer.addChild(b);
}

void FieldObjects::buildSigns(eng::Sprite& layer) {
    switchimage = build::picture({.name = "arrows2", .at = {609.1, 44}, .size = {26.05, 30.8}, .touchable = false});
    // Both signs are built invisible, so adding them to the layer shows nothing until play turns
    // them on.
    switchimage->setVisible(false);
    keyimage = build::picture({.name = "red-key", .at = {593.5, -91.65}, .size = {40, 17}, .touchable = false});
    keyimage->setVisible(false);
    layer.addChild(switchimage.get());
    layer.addChild(keyimage.get());
}

void FieldObjects::setFonts() {
    // The pops are built without a font name, so this has to run after buildBallsAndTrails. Called
    // earlier it finds only null pops and changes nothing.
    for (eng::TextField* t : pops())
        if (t) t->setFontName(Assets::kFontName);
}

}  // namespace orv
