// Viewports, the viewport size that user interface code reads, and the DPI scale.
#include "Blueprint/WidgetLayoutLibrary.h"
#include "Curves/RichCurve.h"
#include "Engine/GameViewportClient.h"
#include "Engine/UserInterfaceSettings.h"
#include "Tests/GameFrameworkTestHelpers.h"

#include <cmath>
#include <gtest/gtest.h>

using UE::Engine::Test::FTestGame;
using UE::Engine::Test::FTestWorld;

// Two games run side by side and only the client's viewport is resized. An actor of the client's
// world and the world itself must then both read 1280 x 720, while the host keeps the starting
// size of 1920 x 1080, so the size cannot live in state shared between games.
TEST(GameFrameworkViewport, EachGameWorldHasItsOwnViewport)
{
	FTestGame Client(NM_Client);
	FTestGame Host(NM_ListenServer);
	AActor* OnClient = Client.World.Spawn<AActor>();
	AActor* OnHost = Host.World.Spawn<AActor>();

	EXPECT_TRUE(UWidgetLayoutLibrary::GetViewportSize(OnClient).Equals(FVector2D(1920.0f, 1080.0f)));

	ASSERT_TRUE(Client.GameInstance->GetGameViewportClient()->SetViewportSize(FVector2D(1280.0f, 720.0f)));

	EXPECT_TRUE(UWidgetLayoutLibrary::GetViewportSize(OnClient).Equals(FVector2D(1280.0f, 720.0f)));
	EXPECT_TRUE(UWidgetLayoutLibrary::GetViewportSize(Client.World.Get()).Equals(FVector2D(1280.0f, 720.0f)));
	EXPECT_TRUE(UWidgetLayoutLibrary::GetViewportSize(OnHost).Equals(FVector2D(1920.0f, 1080.0f)));
	EXPECT_EQ(Client.GameInstance->GetGameViewportClient()->GetWorld(), Client.World.Get());
}

// Each case lacks a viewport for a different reason: a dedicated server's game has none, a bare
// test world comes without a game, and the last two contexts are null or outside a world. Callers
// get a zero size in each case.
TEST(GameFrameworkViewport, IsZeroWithoutAViewport)
{
	FTestGame DedicatedServer(NM_DedicatedServer);
	FTestWorld PlainWorld;

	EXPECT_EQ(DedicatedServer.GameInstance->GetGameViewportClient(), nullptr);
	EXPECT_TRUE(UWidgetLayoutLibrary::GetViewportSize(DedicatedServer.World.Spawn<AActor>()).IsZero());
	EXPECT_TRUE(UWidgetLayoutLibrary::GetViewportSize(PlainWorld.Spawn<AActor>()).IsZero());
	EXPECT_TRUE(UWidgetLayoutLibrary::GetViewportSize(nullptr).IsZero());
	// Even a viewport client passed as the context yields zero here, since the size is looked up
	// through the context's world and this one belongs to none.
	EXPECT_TRUE(UWidgetLayoutLibrary::GetViewportSize(NewObject<UGameViewportClient>()).IsZero());
}

TEST(GameFrameworkViewport, RefusesImpossibleSizes)
{
	FTestGame Game;
	UGameViewportClient* Viewport = Game.GameInstance->GetGameViewportClient();

	EXPECT_FALSE(Viewport->SetViewportSize(FVector2D(-1.0f, 100.0f)));
	// NaN needs its own case because every ordered comparison with it is false, so a test such as
	// "less than zero" would let it through.
	EXPECT_FALSE(Viewport->SetViewportSize(FVector2D(100.0f, NAN)));
	// A refused size leaves the former one in place.
	EXPECT_TRUE(UWidgetLayoutLibrary::GetViewportSize(Game.World.Get()).Equals(FVector2D(1920.0f, 1080.0f)));

	// A minimised window.
	EXPECT_TRUE(Viewport->SetViewportSize(FVector2D(0.0f, 0.0f)));
	EXPECT_TRUE(UWidgetLayoutLibrary::GetViewportSize(Game.World.Get()).IsZero());
}

// FTestGame has already given its world a game instance, so a second creation must return null and
// leave the first one attached. A null world gives null as well.
TEST(GameFrameworkViewport, OneGameInstancePerWorld)
{
	FTestGame Game;

	EXPECT_EQ(Game.World->GetGameInstance(), Game.GameInstance);
	EXPECT_EQ(UGameInstance::CreateForWorld(Game.World.Get()), nullptr);
	EXPECT_EQ(UGameInstance::CreateForWorld(nullptr), nullptr);
}

// The default scale curve over the shortest side.
struct FDPICase
{
	int32 X;
	int32 Y;
	float Expected;
};

class DPIScale : public testing::TestWithParam<FDPICase>
{
};

TEST_P(DPIScale, FollowsTheDefaultCurveOverTheShortestSide)
{
	const FDPICase& Case = GetParam();
	const UUserInterfaceSettings* Settings = GetDefault<UUserInterfaceSettings>();
	ASSERT_NE(Settings, nullptr);

	// The tolerance absorbs float rounding in the interpolation, such as (0.666 + 1.0) / 2 = 0.833
	// for a side of 900.
	EXPECT_NEAR(Settings->GetDPIScaleBasedOnSize(FIntPoint(Case.X, Case.Y)), Case.Expected, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(GameFramework, DPIScale,
	testing::Values(
		FDPICase{1920, 1080, 1.0f},
		FDPICase{1080, 1920, 1.0f},
		FDPICase{1280, 720, 0.666f},
		FDPICase{854, 480, 0.444f},
		FDPICase{15360, 8640, 8.0f},
		// Linear between keys: 900 is half way from 720 to 1080.
		FDPICase{1600, 900, 0.833f},
		// 4860 is half way from 1080 to 8640.
		FDPICase{8000, 4860, 4.5f},
		// Clamped outside the keys.
		FDPICase{320, 240, 0.444f},
		FDPICase{0, 0, 0.444f},
		FDPICase{-100, 500, 0.444f},
		FDPICase{20000, 10000, 8.0f}));

// The longest side lies between the keys at 1080 (scale 1) and 8640 (scale 8): 1920 - 1080 = 840
// of 7560 units, so the scale is 1 + 7 * 840 / 7560, about 1.778.
TEST(GameFrameworkDPIScale, ScalingRulePicksTheSide)
{
	struct FCase
	{
		EUIScalingRule Rule;
		float Expected;
	};
	// A new object is used because the loop writes the rule; changing the class defaults would
	// carry over into other tests.
	UUserInterfaceSettings* Settings = NewObject<UUserInterfaceSettings>();
	// 1920 x 720: shortest and vertical 720, longest and horizontal 1920.
	for (const FCase& Case : {FCase{EUIScalingRule::ShortestSide, 0.666f}, FCase{EUIScalingRule::Vertical, 0.666f},
			 FCase{EUIScalingRule::LongestSide, 1.0f + 7.0f * 840.0f / 7560.0f}, FCase{EUIScalingRule::Horizontal, 1.0f + 7.0f * 840.0f / 7560.0f}})
	{
		Settings->UIScaleRule = Case.Rule;
		EXPECT_NEAR(Settings->GetDPIScaleBasedOnSize(FIntPoint(1920, 720)), Case.Expected, 1e-4f);
	}
}

TEST(GameFrameworkDPIScale, CurveWithoutKeysScalesByOne)
{
	UUserInterfaceSettings* Settings = NewObject<UUserInterfaceSettings>();
	// New settings already carry the default curve, so its keys have to be cleared first.
	Settings->UIScaleCurve.GetRichCurve()->Reset();

	EXPECT_FLOAT_EQ(Settings->GetDPIScaleBasedOnSize(FIntPoint(1920, 1080)), 1.0f);
}

TEST(GameFrameworkCurve, EvaluatesBetweenKeysInTimeOrder)
{
	FRichCurve Curve;
	// Without keys the curve returns the caller's default, the second argument.
	EXPECT_FLOAT_EQ(Curve.Eval(3.0f, 7.0f), 7.0f);

	// Added out of order; a second key at one time makes a step.
	Curve.AddKey(10.0f, 100.0f);
	Curve.AddKey(0.0f, 0.0f);
	Curve.AddKey(10.0f, 200.0f);
	Curve.AddKey(20.0f, 0.0f);

	ASSERT_EQ(Curve.GetNumKeys(), 4);
	// Keys are stored by time and, at equal times, in the order they were added: 0, 10 (100), 10
	// (200), 20.
	EXPECT_FLOAT_EQ(Curve.Keys[0].Time, 0.0f);
	EXPECT_FLOAT_EQ(Curve.Keys[2].Value, 200.0f);
	EXPECT_FLOAT_EQ(Curve.Eval(-5.0f), 0.0f);
	EXPECT_FLOAT_EQ(Curve.Eval(5.0f), 50.0f);
	// At the step itself the later key wins. Before it the curve rises towards 100, giving 50 at
	// time 5; after it the curve falls from 200, giving 100 at time 15. Outside the keys the end
	// values hold.
	EXPECT_FLOAT_EQ(Curve.Eval(10.0f), 200.0f);
	EXPECT_FLOAT_EQ(Curve.Eval(15.0f), 100.0f);
	EXPECT_FLOAT_EQ(Curve.Eval(25.0f), 0.0f);
}
